#include "watchlist.h"

#include "alertsound.h"
#include "purchasefile.h"
#include "watchlanguage.h"
#include "watchrulefile.h"
#include "watchruleswindow.h"
#include "watchtexts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWatchList, "quay.ui.watch.list")

TWatchList::TWatchList(IAutoBuyHost& aHost, TAlertSound* aSound, int aLanguage, QObject* aParent)
    : QObject(aParent), mAutoBuyer(aHost, mArming), mSound(aSound), mLanguage(WatchLanguage::Normalised(aLanguage))
{
    if (mSound != nullptr)
        mSound->setParent(this);
    connect(&mStore, &TWatchRuleStore::RulesChanged, this, &TWatchList::RulesChanged);
    connect(&mAlerts, &TWatchAlerts::Alert, this, &TWatchList::AlertArrived);
    connect(&mAutoBuyer, &TAutoBuyer::Bought, this, [this](const TAutoBuyRecord& aRecord) {
        emit Message(AutoBuyBoughtText(aRecord, mLanguage), false);
    });
    connect(&mAutoBuyer, &TAutoBuyer::NotBought, this,
            [this](int, const QString& aRuleName, TAutoBuyReason aReason) {
                emit Message(AutoBuyRefusalText(aReason, aRuleName, mLanguage), true);
            });
}

TWatchList::~TWatchList() = default;

QList<IClockEventListener*> TWatchList::EventListeners()
{
    return {&mAlerts, &mAutoBuyer};
}

bool TWatchList::LogIn(const QString& aDataFolder, const QByteArray& aLoginID)
{
    mArming.Disarm();
    mAlerts.Reset();
    try {
        const TWatchLoadResult result = mStore.Load(aDataFolder, aLoginID);
        if (!result.Problem.isEmpty())
            emit LoadProblem(WatchLoadProblemText(result, mLanguage));
        return true;
    } catch (const EFileError& error) {
        mStore.Clear();
        TWatchLoadResult result;
        result.Problem = QString::fromLocal8Bit(error.what());
        result.Reason = {TWatchProblem::TKind::NotRead};
        result.Reason.Detail = result.Problem;
        qCWarning(lcWatchList).noquote() << "watch rules not read:" << result.Problem;
        emit LoadProblem(WatchLoadProblemText(result, mLanguage));
        return false;
    }
}

void TWatchList::LogOut()
{
    mArming.Disarm();
    mStore.Clear();
    mAlerts.Reset();
    mAutoBuyer.Reset();
}

void TWatchList::SetLanguage(int aLanguage)
{
    mLanguage = WatchLanguage::Normalised(aLanguage);
}

void TWatchList::OpenRulesWindow(QWidget* aParent, const std::optional<TWatchRule>& aLike)
{
    if (!mStore.HasLogin())
        return;
    TWatchRulesWindow window(mStore, mLanguage, aParent);
    if (aLike)
        window.EditNewRule(*aLike);
    window.exec();
}

void TWatchList::RulesChanged(const QList<TWatchRule>& aRules)
{
    mAlerts.SetRules(aRules);
    mAutoBuyer.SetRules(aRules);
}

void TWatchList::AlertArrived(const TWatchAlert& aAlert)
{
    emit Message(WatchAlertText(aAlert, mLanguage), false);
    if (aAlert.Kind != TWatchAlert::TKind::OnClock)
        return; // a lot still to come is marked in its frame's grid; the chime waits for the lot
    emit ClockMarked(aAlert.ClockNr);
    if (mSound != nullptr)
        mSound->Play();
}
