#include "marketlink.h"

#include "datafolder.h"
#include "goingpriceline.h"
#include "marketlanguage.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcMarketLink, "quay.ui.market")
}

TMarketLink::TMarketLink(const QString& aDataFolder, QList<TMarketLineTarget> aTargets, QObject* aParent)
    : QObject(aParent)
    , mSettingsFile(aDataFolder + QLatin1String(DataFile::Settings))
    , mTargets(std::move(aTargets))
    , mRecorder(aDataFolder + QLatin1String(MarketFileName))
{
    connect(&mRecorder, &TMarketRecorder::GoingPriceChanged, this, &TMarketLink::RefreshLines);
    connect(&mRecorder, &TMarketRecorder::RecordingFailed, this, [this](const QString& aReason) {
        qCWarning(lcMarketLink) << "Market history not recorded:" << aReason;
        mFailureReason = aReason;
        emit RecordingProblem(ProblemText());
    });
    // Recording goes on in a new file, but the buyer should know where his old history went.
    connect(&mRecorder, &TMarketRecorder::FileMovedAside, this, [this](const QString& aNewPath) {
        qCWarning(lcMarketLink) << "A damaged market file was moved aside to" << aNewPath << "and a new one started";
        emit RecordingProblem(TMarketRecorder::MovedAsideText(aNewPath));
    });
}

TMarketLink::~TMarketLink() = default;

void TMarketLink::Start()
{
    mRecorder.Start();
}

QString TMarketLink::ProblemText() const
{
    return mFailureReason;
}

void TMarketLink::Notify(int aCode, const QVariant& aValue)
{
    if (aCode == NotifyCode::Language) {
        mLanguage = MarketLanguage::Normalised(aValue.toInt());
        RefreshLines();
        emit LanguageChanged(mLanguage);
    } else if (aCode == NotifyCode::LoggedIn && aValue.toBool()) {
        // Old sales go at each login, as old purchases do; the worker does it, off the buy path.
        mRecorder.CleanUp(ReadMarketKeepDays(mSettingsFile));
    } else if (aCode == NotifyCode::LoggedIn) {
        // A logout or a line loss: the lots on the clocks are gone, and so are their lines, until
        // the clocks announce their lots again.
        ClearDisplay();
    }
}

void TMarketLink::ClearDisplay()
{
    mLots.clear();
    RefreshLines();
}

void TMarketLink::ClockStateChanged(int /*aClockNr*/, const QByteArray& /*aAuctionName*/, bool /*aActive*/)
{
    // A frame may have been given another clock.
    RefreshLines();
}

void TMarketLink::LotAnnounced(const TClockInfo& aClock)
{
    Remember(aClock);
}

void TMarketLink::ClockStarted(const TClockInfo& aClock)
{
    Remember(aClock);
}

void TMarketLink::PriceTicked(const TClockInfo& /*aClock*/)
{
    for (qsizetype target = 0; target < mTargets.size(); ++target)
        if (mTargets[target].ClockNr() != mShownClocks.value(target)) {
            RefreshLines();
            return;
        }
}

void TMarketLink::Remember(const TClockInfo& aClock)
{
    // Trimmed as the engine trims the sales' texts, so the lot finds its group.
    TLotOnClock lot{aClock.AuctionName.Text(),
                    {aClock.Species.Text().trimmed(), aClock.Size.Text().trimmed(), aClock.Quality.Text().trimmed()}};
    mLots.insert(aClock.ClockNr, std::move(lot));
    RefreshLines();
}

void TMarketLink::RefreshLines()
{
    mShownClocks.clear();
    for (const TMarketLineTarget& target : std::as_const(mTargets)) {
        const int clockNr = target.ClockNr();
        mShownClocks.append(clockNr);
        const auto lot = mLots.constFind(clockNr);
        target.Show(lot == mLots.cend() ? QString()
                                        : GoingPriceLine(mRecorder.GoingPrice(lot->Auction, lot->Key), mLanguage));
    }
}
