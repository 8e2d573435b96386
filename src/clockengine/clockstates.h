// The record of every clock, 0..20 (0 stays empty): which hall it belongs to, whether it is
// active, the buyer's sub-buyers on it and the lot it offers. The price run and the buy desk
// keep their own parts of the same records (prices, step table, buy lock); this class fills the
// parts the auction announces and shows them to the frames.
#pragma once

#include "clocklisteners.h"
#include "clockcommon.h"

#include <QByteArray>

#include <array>

class TClockStates
{
public:
    explicit TClockStates(TClockListeners& aListeners);

    // A clock the auction can run: 1..20.
    static bool IsClockNr(int aClockNr) { return ::IsClockNr(aClockNr); }

    // aClockNr 0..20; no check, the callers have made it.
    TClockInfo& operator[](int aClockNr) { return mClocks[aClockNr]; }
    const TClockInfo& operator[](int aClockNr) const { return mClocks[aClockNr]; }
    // Any number: an empty record outside 0..20.
    const TClockInfo& Clock(int aClockNr) const;

    // Clears what the display shows, on every clock.
    void Reset();
    // The auction's state of clock aClockNr (1..20); the frames are not told.
    void SetState(int aClockNr, const QByteArray& aClusterID, const QByteArray& aAuctionName,
                  const QByteArray& aShortName, bool aActive);
    // Adds the sub-buyer to clock aClockNr (1..20), bracketed when refused, and tells its frames.
    void AddSubnumber(int aClockNr, const QByteArray& aBuyerID, const QByteArray& aEndUser, bool aAllowed);
    // aLotRecord: twelve '|'-separated fields; empty clears the lot without telling the parts
    // beside the buying screen.
    void ApplyLot(int aClockNr, const QByteArray& aLotRecord, const std::array<QByteArray, NextLotCount>& aNextLots);

private:
    TClockListeners& mListeners;
    std::array<TClockInfo, MaxClockNr + 1> mClocks;
};
