#include "buydesk.h"

#include "wirefields.h"

#include <algorithm>

namespace {

constexpr int DefaultAmountTimeoutMs = 5000;
// The round trip assumed for a typed amount before any was measured on its clock.
constexpr int DefaultRoundTripMs = 200;
constexpr std::int64_t PerfFrequency = 1'000'000'000; // steady-clock ticks per second

} // namespace

TBuyDesk::TBuyDesk(const TBuyerSession& aSession, TClockStates& aClocks, TClockPriceRun& aPriceRun,
                   TClockListeners& aListeners, const ISteadyClock& aSteadyClock,
                   const TClockTimerFactory& aConfirmTimerFactory)
    : mSession(aSession)
    , mClocks(aClocks)
    , mPriceRun(aPriceRun)
    , mListeners(aListeners)
    , mSteadyClock(aSteadyClock)
{
    for (int nr = 0; nr <= MaxClockNr; ++nr) {
        mConfirmTimers[nr] = aConfirmTimerFactory(nr);
        mConfirmTimers[nr]->SetOnTimer([this, nr] { ConfirmTimedOut(nr); });
    }
}

void TBuyDesk::ReleaseTimers()
{
    for (std::unique_ptr<IClockTimer>& timer : mConfirmTimers) {
        timer->SetOnTimer(nullptr);
        timer->SetEnabled(false);
        timer.reset();
    }
}

bool TBuyDesk::HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers)
{
    if (aModifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (aKey < Qt::Key_F1 || aKey > Qt::Key_F12)
        return false;
    BuyAtCurrentPrice(mAmountKeys[static_cast<std::size_t>(aKey - Qt::Key_F1)]);
    // On an unusable line the key goes on to the windows, as it always has; the frame says why.
    return mSession.HotkeysEnabled;
}

TBuyRefusal TBuyDesk::BuyAtCurrentPrice(int aAmount)
{
    const int clockNr = mSession.CurrentClock;
    const TBuyRefusal refusal = Buy(clockNr, aAmount, ChosenSubnumber(clockNr));
    if (refusal == TBuyRefusal::None)
        return refusal;
    qCDebug(lcClockEngine) << "Buy key sent nothing, reason" << static_cast<int>(refusal);
    if (IsClockNr(clockNr) && mListeners.IsClockShown(clockNr))
        mListeners.NotifyClock(clockNr, NotifyCode::BuyRefused, static_cast<int>(refusal));
    else
        mListeners.NotifyAll(NotifyCode::BuyRefused, static_cast<int>(refusal));
    return refusal;
}

int TBuyDesk::MillisecondsSinceLastTick(const TClockInfo& aClock) const
{
    const std::int64_t ticks = SteadyNanoseconds(mSteadyClock) - aClock.LastTick;
    constexpr std::int64_t TicksPerMs = PerfFrequency / 1000;
    // Rounded to the nearest millisecond, halves to even.
    std::int64_t ms = ticks / TicksPerMs;
    std::int64_t remainder = ticks % TicksPerMs;
    if (remainder < 0) {
        remainder += TicksPerMs;
        --ms;
    }
    if (remainder * 2 > TicksPerMs || (remainder * 2 == TicksPerMs && ms % 2 != 0))
        ++ms;
    // A clock that never stepped has its last step at the counter's origin: report the longest
    // time the message can carry rather than a wrapped, negative one.
    return ClampedInt32(ms);
}

TBuyRefusal TBuyDesk::Buy(int aClockNr, int aAmount, int aSubNr)
{
    ICommLink* link = mSession.Link();
    if (!mSession.LoggedIn || link == nullptr)
        return TBuyRefusal::NotLoggedIn;
    if (!IsClockNr(aClockNr))
        return TBuyRefusal::NoCurrentClock;
    if (!mSession.HotkeysEnabled)
        return TBuyRefusal::LineUnusable;
    if (!IsBuyAmount(aAmount))
        return TBuyRefusal::InvalidAmount;
    if (aSubNr <= 0)
        return TBuyRefusal::NoBuyerNumber;
    TClockInfo& clock = mClocks[aClockNr];
    TBuyWatch& buy = mBuys[aClockNr];
    if (buy.Sent)
        return TBuyRefusal::AlreadyBought;
    if (clock.BuyLocked || !mPriceRun.IsRunning(aClockNr))
        return TBuyRefusal::ClockNotRunning;
    // A step that is due counts, though its tick still waits behind this key in the event loop.
    // Its listeners may buy (an auto-buy at the new price): then this start's buy is made.
    mPriceRun.TakeDueSteps(aClockNr);
    if (buy.Sent)
        return TBuyRefusal::AlreadyBought;
    if (!mPriceRun.IsRunning(aClockNr))
        return TBuyRefusal::ClockNotRunning;

    const int elapsedMs = MillisecondsSinceLastTick(clock);
    // Locked before the link is called, so nothing the link does in return can buy twice.
    clock.BuyLocked = true;
    buy.Sent = true;
    buy.AwaitingAnswer = true;
    buy.AwaitingSale = true;
    buy.SentAt = SteadyNanoseconds(mSteadyClock);
    mPriceRun.Stop(aClockNr); // the price on screen stays where it is
    IClockTimer& confirm = *mConfirmTimers[aClockNr];
    confirm.SetEnabled(false);
    confirm.SetDelay(static_cast<std::uint32_t>(std::max<std::int64_t>(1, mConfirmTimeout.count())));
    confirm.SetEnabled(true);
    link->SendBuyIntention(QByteArray::number(aSubNr), clock.CurrentPrice, 0, 0, elapsedMs, aAmount,
                           clock.LotNumber);
    return TBuyRefusal::None;
}

void TBuyDesk::SetSubnumber(IClockListener* aListener, int aSubNr)
{
    const int clockNr = aListener != nullptr ? aListener->GetClockNr() : mSession.CurrentClock;
    if (IsClockNr(clockNr))
        mChosenSubnumbers[clockNr] = std::max(0, aSubNr);
}

void TBuyDesk::TakeDeskFor(const QByteArray& aLoginID)
{
    if (aLoginID == mDeskLoginID)
        return;
    // The frames keep their clocks and buyer numbers across a reconnect of the same buyer
    // only: another identity's numbers would buy for the wrong customer.
    if (!mDeskLoginID.isEmpty())
        mListeners.NotifyAll(NotifyCode::DeskReset, QByteArray());
    mChosenSubnumbers.fill(0);
    mDeskLoginID = aLoginID;
}

void TBuyDesk::RequestAmount(int aClockNr, const QByteArray& aData)
{
    const QList<QByteArray> fields = Fields(aData, 4);
    const int timeoutMs = DecimalValue(fields[2]).value_or(DefaultAmountTimeoutMs);
    if (!mSession.IsOwnLoginID(fields[3]) || !IsClockNr(aClockNr))
        return;
    // The auction's time runs from when it asked: the request and the answer each travel part of
    // the round trip, and the event loop adds its own delay. The entry closes that much earlier,
    // though never before half the time the auction gave.
    const int roundTripMs = mBuys[aClockNr].RoundTripMs >= 0 ? mBuys[aClockNr].RoundTripMs : DefaultRoundTripMs;
    const std::int64_t inHand = std::int64_t(roundTripMs) + mAmountSafetyMargin.count();
    const int entryMs = ClampedInt32(std::max<std::int64_t>(timeoutMs / 2, std::int64_t(timeoutMs) - inHand));
    const int maxAmount = mClocks[aClockNr].BoxesToSell;
    mListeners.ForEach([&](IClockListener& aListener) {
        if (aListener.GetClockNr() == aClockNr)
            aListener.RequestAmount(entryMs, maxAmount);
    });
}

void TBuyDesk::SubmitAmount(int aAmount)
{
    const int clockNr = mSession.CurrentClock;
    const TClockInfo& clock = mClocks[clockNr];
    const int amount = std::min(aAmount, clock.BoxesToSell);
    ICommLink* link = mSession.Link();
    if (!mSession.LoggedIn || clockNr <= 0 || link == nullptr)
        return;
    link->SendAmount(clockNr, clock.LotNumber, QByteArray::number(ChosenSubnumber(clockNr)), amount,
                     mSession.LoginID);
}

void TBuyDesk::ClockStarted(int aClockNr)
{
    // A buy of the previous start that brought no purchase did not get the lot.
    if (mBuys[aClockNr].AwaitingSale)
        ReportNotBought(aClockNr);
    Settle(aClockNr);
    mBuys[aClockNr].Sent = false;
    mClocks[aClockNr].BuyLocked = false;
}

void TBuyDesk::ClockStopped(int aClockNr)
{
    mClocks[aClockNr].BuyLocked = true;
    TBuyWatch& buy = mBuys[aClockNr];
    if (buy.AwaitingAnswer) {
        const std::int64_t nanoseconds = SteadyNanoseconds(mSteadyClock) - buy.SentAt;
        buy.RoundTripMs = ClampedInt32(std::max<std::int64_t>(0, nanoseconds / 1'000'000));
    }
    Settle(aClockNr);
}

void TBuyDesk::SaleSeen(int aClockNr, bool aOwn)
{
    // Any sale on the clock settles a waiting buy; another buyer's sale while this buyer's
    // own is still due means he did not get the lot.
    Settle(aClockNr);
    if (aOwn)
        mBuys[aClockNr].AwaitingSale = false;
    else if (mBuys[aClockNr].AwaitingSale)
        ReportNotBought(aClockNr);
}

void TBuyDesk::Settle(int aClockNr)
{
    mBuys[aClockNr].AwaitingAnswer = false;
    mConfirmTimers[aClockNr]->SetEnabled(false);
}

void TBuyDesk::SettleAll()
{
    for (int nr = 1; nr <= MaxClockNr; ++nr)
        Settle(nr);
}

void TBuyDesk::PriceRunEnded(int aClockNr)
{
    // Only the run of the clock the buyer follows answers the server that the buyer did not buy:
    // the link reports for its selected clock, and another clock's end must not lock this one.
    // After a buy of this start the buyer did buy, as far as he knows: nothing is answered.
    ICommLink* link = mSession.Link();
    if (aClockNr == mSession.CurrentClock && mSession.LoggedIn && link != nullptr && !mBuys[aClockNr].Sent) {
        mClocks[aClockNr].BuyLocked = true;
        link->SendFloorReached();
    }
}

void TBuyDesk::ConfirmTimedOut(int aClockNr)
{
    mConfirmTimers[aClockNr]->SetEnabled(false);
    TBuyWatch& buy = mBuys[aClockNr];
    if (!buy.AwaitingAnswer)
        return;
    buy.AwaitingAnswer = false;
    qCInfo(lcClockEngine) << "Buy on clock" << aClockNr << "not confirmed within" << mConfirmTimeout.count() << "ms";
    mListeners.NotifyClock(aClockNr, NotifyCode::BuyUnconfirmed, static_cast<int>(mConfirmTimeout.count()));
    // The auction's clock ran on meanwhile: catch up with the steps it made, then follow it.
    mPriceRun.CatchUp(aClockNr);
}

void TBuyDesk::ReportNotBought(int aClockNr)
{
    mBuys[aClockNr].AwaitingSale = false;
    qCInfo(lcClockEngine) << "Buy on clock" << aClockNr << "brought no purchase";
    mListeners.NotifyClock(aClockNr, NotifyCode::NotBought, QByteArray());
}
