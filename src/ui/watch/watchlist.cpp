/*
 * Ties the rule store, the alerts, the auto-buyer and the order journal together, and turns what
 * they signal into selector lines in the list's language. The store's rules and the firm's shared
 * orders are merged in ApplyRules, and the alerts and the auto-buyer both get that list. Each
 * purchase the auto-buyer counts is kept in mLastCounted and appended to the journal. LogIn loads
 * the store and then the purchases. LogOut drops both. Both of them disarm first, so auto-buy is
 * off while the rules change.
 */
#include "watchlist.h"

#include "alertsound.h"
#include "purchasefile.h"
#include "watchlanguage.h"
#include "watchrulefile.h"
#include "watchruleswindow.h"
#include "watchtexts.h"

#include <QLoggingCategory>

// lcOrders logs how purchases count against orders; lcWatchList logs rule file problems.
Q_LOGGING_CATEGORY(lcOrders, "quay.watch.order")
Q_LOGGING_CATEGORY(lcWatchList, "quay.ui.watch.list")

TWatchList::TWatchList(IAutoBuyHost& aHost, TAlertSound* aSound, int aLanguage, QObject* aParent)
    : QObject(aParent), mAutoBuyer(aHost, mArming), mSound(aSound), mLanguage(WatchLanguage::Normalised(aLanguage))
{
    // The sound gets the list as its Qt parent, so it is deleted with the list.
    if (mSound != nullptr)
        mSound->setParent(this);
    connect(&mStore, &TWatchRuleStore::RulesChanged, this, &TWatchList::RulesChanged);
    // A change to this login's auto-buy consent for firm orders only needs the merged list built
    // again, not the rules read again.
    connect(&mStore, &TWatchRuleStore::SharedAutoBuyChanged, this, &TWatchList::ApplyRules);
    connect(&mAlerts, &TWatchAlerts::Alert, this, &TWatchList::AlertArrived);
    // The texts are made in mLanguage at emit time, so a language switch applies to every later
    // message.
    connect(&mAutoBuyer, &TAutoBuyer::Bought, this, [this](const TAutoBuyRecord& aRecord) {
        emit Message(AutoBuyBoughtText(aRecord, mLanguage), false);
    });
    connect(&mAutoBuyer, &TAutoBuyer::PurchaseCounted, this, &TWatchList::RecordPurchase);
    connect(&mAutoBuyer, &TAutoBuyer::OrdersChanged, this, &TWatchList::OrdersChanged);
    // The clock number is not used here; a refusal goes out with aWarning true.
    connect(&mAutoBuyer, &TAutoBuyer::NotBought, this,
            [this](int, const QString& aRuleName, TAutoBuyReason aReason) {
                emit Message(AutoBuyRefusalText(aReason, aRuleName, mLanguage), true);
            });
}

TWatchList::~TWatchList() = default;

// These are pointers to members, valid only as long as the list itself.
QList<IClockEventListener*> TWatchList::EventListeners()
{
    return {&mAlerts, &mAutoBuyer};
}

bool TWatchList::LogIn(const QString& aDataFolder, const QByteArray& aLoginID)
{
    // The arming and the lots seen are reset before anything is read, so nothing of the previous
    // login's alerts carries over.
    mArming.Disarm();
    mAlerts.Reset();
    try {
        const TWatchLoadResult result = mStore.Load(aDataFolder, aLoginID);
        // A problem the store reports is told, but the login still goes on: the purchases are
        // loaded and the result is true.
        if (!result.Problem.isEmpty())
            emit LoadProblem(WatchLoadProblemText(result, mLanguage));
        LoadPurchases(aDataFolder, aLoginID);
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
    // Without a journal, RecordPurchase writes nothing until the next LogIn.
    mJournal.reset();
    // Emptied so that SharedOrderOf answers none for any purchase made after this.
    mLastCounted = {};
}

void TWatchList::LoadPurchases(const QString& aDataFolder, const QByteArray& aLoginID)
{
    // Read at once on this thread: ninety days of one buyer's purchases are a few hundred
    // kilobytes, and no order may buy before it knows what was bought.
    mJournal = std::make_unique<TOrderJournal>(aDataFolder, aLoginID);
    try {
        int unreadable = 0;
        // ReadPurchases counts the lines it cannot parse in unreadable; those are only logged.
        mAutoBuyer.SetPurchases(mJournal->ReadPurchases(unreadable));
        if (unreadable > 0)
            qCWarning(lcOrders) << unreadable << "purchase lines of" << aLoginID
                                << "cannot be read and count against no order";
    } catch (const EFileError& error) {
        // The auto-buyer is told the purchases are unknown; the log says that auto-buy stays off
        // for this login.
        mAutoBuyer.SetPurchasesUnreadable();
        qCWarning(lcOrders) << "purchases of" << aLoginID << "not read, auto-buy stays off:" << error.what();
    }
}

std::optional<qint64> TWatchList::SharedOrderOf(const TSaleRecord& aPurchase) const
{
    // Only the single last counted purchase can match. It must come from a shared rule and have
    // the same clock number and the same reference; the order id is then taken from that rule id.
    if (!IsSharedRuleId(mLastCounted.RuleId) || mLastCounted.ClockNr != aPurchase.ClockNr
        || mLastCounted.Reference != aPurchase.Reference)
        return std::nullopt;
    return SharedOrderIdOf(mLastCounted.RuleId);
}

void TWatchList::RecordPurchase(const TOrderPurchase& aPurchase)
{
    // Kept before the journal write, so SharedOrderOf still answers when the write fails.
    mLastCounted = aPurchase;
    if (mJournal) {
        try {
            mJournal->Append(aPurchase);
        } catch (const EFileError& error) {
            // Counted in this run all the same; after a restart it counts for the first matching rule.
            qCWarning(lcOrders) << "order journal not written for purchase" << aPurchase.Reference << ":" << error.what();
        }
    }
    // RuleFor gives a negative index when no rule of today's book takes the purchase; only then is
    // nothing logged. RuleId above 0 marks an automatic buy and anything else a key press. The
    // remaining text is always in English, for the log.
    if (const int rule = mAutoBuyer.BookToday().RuleFor(aPurchase); rule >= 0)
        qCInfo(lcOrders).noquote() << "purchase" << aPurchase.Reference << "clock" << aPurchase.ClockNr << "lot"
                                   << aPurchase.LotNumber << aPurchase.Boxes << "box(es) at" << aPurchase.Price
                                   << (aPurchase.RuleId > 0 ? "(automatic)" : "(key)") << "counts for order"
                                   << mAutoBuyer.Book().Rules()[rule].Name << "-"
                                   << RemainingText(rule, LanguageIndex::English);
}

QString TWatchList::RemainingText(int aRuleIndex)
{
    return RemainingText(aRuleIndex, mLanguage);
}

// The remaining amount is the order's total in its unit minus what today's book counts in that
// unit: 40 boxes ordered with 34 counted gives 6. The result is empty for an index out of range
// and for a rule with no effective order.
QString TWatchList::RemainingText(int aRuleIndex, int aLanguage)
{
    const TOrderBook& book = mAutoBuyer.BookToday();
    if (aRuleIndex < 0 || aRuleIndex >= book.Rules().size())
        return {};
    const TWatchRule& rule = book.Rules()[aRuleIndex];
    const std::optional<TWatchOrder> order = EffectiveOrder(rule);
    if (!order)
        return {};
    const std::int64_t remaining = OrderedInUnit(*order) - book.Progress(rule.Id).InUnit(order->Unit);
    return OrderRemainingText(*order, remaining, aLanguage, rule.Shared);
}

void TWatchList::SetLanguage(int aLanguage)
{
    // Later messages use the new language. A rules window that is already open keeps the one it
    // was made with.
    mLanguage = WatchLanguage::Normalised(aLanguage);
}

void TWatchList::OpenRulesWindow(QWidget* aParent, const std::optional<TWatchRule>& aLike)
{
    // Without a login there is no store to edit, and no window opens.
    if (!mStore.HasLogin())
        return;
    // The window lives on the stack only for exec(), and its two connections end when it is
    // destroyed.
    TWatchRulesWindow window(mStore, mLanguage, &mAutoBuyer.BookToday(), aParent);
    window.SetSharedOrders(mSharedOrders);
    QObject::connect(this, &TWatchList::SharedOrdersChanged, &window, &TWatchRulesWindow::SetSharedOrders);
    // Purchases go on while the window is open: its progress follows them.
    QObject::connect(&mAutoBuyer, &TAutoBuyer::OrdersChanged, &window, &TWatchRulesWindow::Refresh);
    if (aLike)
        window.EditNewRule(*aLike);
    window.exec();
}

void TWatchList::RulesChanged(const QList<TWatchRule>& aRules)
{
    // The store sends its own rules on every change; they are kept so the shared orders can be
    // appended after them again.
    mOwnRules = aRules;
    ApplyRules();
}

void TWatchList::SetSharedOrders(const QList<TWatchRule>& aOrders)
{
    if (aOrders == mSharedOrders)
        return; // told again after a reconnection: the matches of lots on the clocks stay
    mSharedOrders = aOrders;
    // Every order is marked Shared here, whatever the server sent, so that each list can tell them
    // apart from the login's own rules.
    for (TWatchRule& order : mSharedOrders)
        order.Shared = true;
    ApplyRules();
    emit SharedOrdersChanged(mSharedOrders);
}

void TWatchList::ApplyRules()
{
    // The shared orders after the login's own: a rule index of the login's rules stays the
    // store's, which the rules window edits.
    QList<TWatchRule> rules = mOwnRules + mSharedOrders;
    // Auto-buy on a firm's order is this login's own consent, kept on this desk.
    for (qsizetype i = mOwnRules.size(); i < rules.size(); ++i)
        rules[i].AutoBuy = mStore.SharedAutoBuy().contains(rules[i].Id);
    // The alerts and the auto-buyer get the same merged list in the same order.
    mAlerts.SetRules(rules);
    mAutoBuyer.SetRules(rules);
}

void TWatchList::SetFirmPurchases(const QList<TOrderPurchase>& aPurchases)
{
    mAutoBuyer.SetFirmPurchases(aPurchases);
}

void TWatchList::AddFirmPurchases(const QList<TOrderPurchase>& aPurchases)
{
    mAutoBuyer.AddFirmPurchases(aPurchases);
}

void TWatchList::AlertArrived(const TWatchAlert& aAlert)
{
    // Every alert kind gives a message line with the rule's remaining text. Only a lot on the
    // clock goes on to mark a tile and play the chime.
    emit Message(WatchAlertText(aAlert, mLanguage, RemainingText(aAlert.RuleIndex)), false);
    if (aAlert.Kind != TWatchAlert::TKind::OnClock)
        return; // a lot still to come is marked in its frame's grid; the chime waits for the lot
    emit ClockMarked(aAlert.ClockNr);
    if (mSound != nullptr)
        mSound->Play();
}
