// The buyer's desk: the function keys and the one buy path behind them, typed amounts, the
// buyer number chosen on each frame, and what became of each start's buy. One buy per clock
// start: the lock is taken before the link is called. A sent buy waits a settable time for the
// auction's answer; without one the frame is told and the price run catches up.
#pragma once

#include "buyersession.h"
#include "buyfeedback.h"
#include "clocklisteners.h"
#include "clockpricerun.h"
#include "clocksource.h"
#include "clockstates.h"
#include "clocktimer.h"
#include "enginesettings.h"

#include <QByteArray>
#include <QtCore/qnamespace.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

class TBuyDesk final : public IPriceRunEnd
{
public:
    // aPriceRun may still be under construction; it is not used before the first call.
    TBuyDesk(const TBuyerSession& aSession, TClockStates& aClocks, TClockPriceRun& aPriceRun,
             TClockListeners& aListeners, const ISteadyClock& aSteadyClock,
             const TClockTimerFactory& aConfirmTimerFactory);

    const TAmountKeys& AmountKeys() const { return mAmountKeys; }
    void SetAmountKeys(const TAmountKeys& aKeys) { mAmountKeys = aKeys; }

    // F1..F12 without Shift, Ctrl and Alt buy the amount of their key at the current clock;
    // true means no window may see the key.
    bool HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers);
    // Buys at the current clock with the buyer number chosen on its frame; a refusal is shown
    // on that frame (on every frame when there is no current clock).
    TBuyRefusal BuyAtCurrentPrice(int aAmount);
    // The one buy path, keys and automatic buyers alike; says why when it sent nothing.
    TBuyRefusal Buy(int aClockNr, int aAmount, int aSubNr);

    // The buyer number chosen on the frame of aClockNr; 0 when none is chosen.
    int ChosenSubnumber(int aClockNr) const { return IsClockNr(aClockNr) ? mChosenSubnumbers[aClockNr] : 0; }
    // The number belongs to the frame that chose it, so to the clock that frame shows; without
    // a frame it is the current clock's.
    void SetSubnumber(IClockListener* aListener, int aSubNr);
    // A login as aLoginID: the frames keep their clocks and buyer numbers only when it is the
    // identity they were chosen for.
    void TakeDeskFor(const QByteArray& aLoginID);

    // aData: "x|x|timeout ms|login ID of the buyer asked".
    void RequestAmount(int aClockNr, const QByteArray& aData);
    // A typed amount, at most the boxes for sale, for the current clock.
    void SubmitAmount(int aAmount);

    void SetConfirmTimeout(std::chrono::milliseconds aTimeout) { mConfirmTimeout = aTimeout; }
    std::chrono::milliseconds ConfirmTimeout() const { return mConfirmTimeout; }
    void SetAmountSafetyMargin(std::chrono::milliseconds aMargin) { mAmountSafetyMargin = aMargin; }
    int MeasuredRoundTripMs(int aClockNr) const { return IsClockNr(aClockNr) ? mBuys[aClockNr].RoundTripMs : -1; }

    // What the auction said about clock aClockNr (1..20), as far as a buy is concerned.
    void ClockStarted(int aClockNr);
    void ClockStopped(int aClockNr);
    void SaleSeen(int aClockNr, bool aOwn);
    // The auction answered, stopped or restarted aClockNr (0..20): a waiting buy is settled.
    void Settle(int aClockNr);
    void SettleAll();

    // Unhooks and frees every confirmation timer.
    void ReleaseTimers();

private:
    // Answers the auction that the buyer did not buy when it is the current clock and no buy
    // was sent this start.
    void PriceRunEnded(int aClockNr) override;
    // The auction did not answer a buy in time: say so and let the price follow the clock again.
    void ConfirmTimedOut(int aClockNr);
    // This buyer's buy on aClockNr ended without a purchase: tell the frame.
    void ReportNotBought(int aClockNr);
    int MillisecondsSinceLastTick(const TClockInfo& aClock) const;
    static bool IsClockNr(int aClockNr) { return TClockStates::IsClockNr(aClockNr); }

    const TBuyerSession& mSession;
    TClockStates& mClocks;
    TClockPriceRun& mPriceRun;
    TClockListeners& mListeners;
    const ISteadyClock& mSteadyClock;
    TAmountKeys mAmountKeys = DefaultAmountKeys;
    std::array<std::unique_ptr<IClockTimer>, MaxClockNr + 1> mConfirmTimers;

    // What became of this start's buy on one clock.
    struct TBuyWatch
    {
        bool Sent = false;            // a buy intention went out this start
        bool AwaitingAnswer = false;  // no agreement, stop or new start since
        bool AwaitingSale = false;    // no own transaction since
        std::int64_t SentAt = 0;      // steady nanoseconds at the buy
        int RoundTripMs = -1;         // buy to the auction's stop, the last time one was measured
    };
    std::array<TBuyWatch, MaxClockNr + 1> mBuys{};
    std::chrono::milliseconds mConfirmTimeout{1500};
    std::chrono::milliseconds mAmountSafetyMargin{250};
    // The buyer number chosen on the frame showing each clock; 0: none.
    std::array<int, MaxClockNr + 1> mChosenSubnumbers{};
    // The identity whose desk the frames keep across reconnects.
    QByteArray mDeskLoginID;
};
