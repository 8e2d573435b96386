/*
 * Holds one record per clock, indexed 0 to MaxClockNr, and fills it from server records: the hall
 * state, sub-buyer lists and lot records. Each change goes to the frames showing that clock
 * through the shared TClockListeners. A lot record that is not empty is also announced to the
 * event listeners.
 */
#include "clockstates.h"

#include "orvohelper.h"

#include "delimitedtext.h"
#include "windows1252.h"
#include "wirefields.h"

#include <algorithm>

namespace {

// Returned for a number outside 0..MaxClockNr, so the caller gets a default record instead of an
// out-of-range index.
const TClockInfo EmptyClock{};

} // namespace

TClockStates::TClockStates(TClockListeners& aListeners)
    : mListeners(aListeners)
{
    // Reset sets each ClockNr but leaves step tables alone, so the loop below fills them for
    // clocks 1 up.
    Reset();
    for (int nr = 1; nr <= MaxClockNr; ++nr)
        mClocks[nr].StepTable.fill(TStepRow{});
}

const TClockInfo& TClockStates::Clock(int aClockNr) const
{
    return aClockNr >= 0 && aClockNr <= MaxClockNr ? mClocks[aClockNr] : EmptyClock;
}

void TClockStates::Reset()
{
    // Only what the display shows: a price run in progress keeps its prices, check ID, step
    // table and buy lock, and its timer keeps running.
    for (int nr = 0; nr <= MaxClockNr; ++nr) {
        TClockInfo& clock = mClocks[nr];
        clock.ClockNr = nr;
        clock.ClusterID.Clear();
        clock.ShortName.Clear();
        clock.AuctionName.Clear();
        clock.Active = false;
        clock.BuyerID.Clear();
        clock.Subnumbers.Clear();
        clock.LotNumber = 0;
        clock.BoxesToSell = 0;
        clock.Weight = 0.0;
        clock.WeightTotal = 0.0;
        clock.Vessel.Clear();
        clock.Species.Clear();
        clock.Size.Clear();
        clock.Quality.Clear();
        clock.Presentation.Clear();
        for (TShortText<100>& nextLot : clock.NextLots)
            nextLot.Clear();
    }
}

void TClockStates::SetState(int aClockNr, const QByteArray& aClusterID, const QByteArray& aAuctionName,
                            const QByteArray& aShortName, bool aActive)
{
    TClockInfo& clock = mClocks[aClockNr];
    clock.ClusterID = aClusterID;
    clock.AuctionName = aAuctionName;
    clock.ShortName = aShortName;
    clock.Active = aActive;
}

void TClockStates::AddSubnumber(int aClockNr, const QByteArray& aBuyerID, const QByteArray& aEndUser, bool aAllowed)
{
    TClockInfo& clock = mClocks[aClockNr];
    QList<QByteArray> subnumbers = ReadDelimitedText(clock.Subnumbers);
    if (aAllowed) {
        subnumbers.append(aEndUser);
    } else {
        // A refused sub-buyer stays in the list, bracketed, so the buyer sees why it is missing.
        const QString endUser = FromWindows1252(aEndUser);
        // The names are decoded from Windows-1252 before they are compared, and case is ignored,
        // so an entry "ab" matches end user "AB". Only the first match is removed before the
        // bracketed form is appended.
        const auto found = std::find_if(subnumbers.begin(), subnumbers.end(), [&endUser](const QByteArray& aEntry) {
            return FromWindows1252(aEntry).compare(endUser, Qt::CaseInsensitive) == 0;
        });
        if (found != subnumbers.end())
            subnumbers.erase(found);
        subnumbers.append('(' + aEndUser + ')');
    }
    clock.Subnumbers = WriteDelimitedText(subnumbers);
    // Frames get aBuyerID, a bar and then the whole rewritten list, not just the entry that
    // changed.
    mListeners.NotifyClock(aClockNr, NotifyCode::Subnumbers, aBuyerID + '|' + clock.Subnumbers.Text());
}

void TClockStates::ApplyLot(int aClockNr, const QByteArray& aLotRecord,
                            const std::array<QByteArray, NextLotCount>& aNextLots)
{
    const QList<QByteArray> fields = Fields(aLotRecord, 12);
    TClockInfo& clock = mClocks[aClockNr];
    clock.LotCheckID = fields[0];
    clock.LotNumber = FieldToInt(fields[1]);
    clock.StartPrice = FieldToInt(fields[2]);
    clock.BoxesToSell = FieldToInt(fields[3]);
    clock.Size = fields[4];
    clock.Quality = fields[5];
    clock.Presentation = fields[6];
    clock.Species = fields[7];
    clock.Vessel = fields[8];
    clock.MinimumPrice = FieldToInt(fields[9]);
    // Weights arrive in tenths of a kilogram: a field of 1234 becomes 123.4.
    clock.Weight = FieldToInt(fields[10]) / 10.0;
    clock.WeightTotal = FieldToInt(fields[11]) / 10.0;
    for (int i = 0; i < NextLotCount; ++i)
        clock.NextLots[i] = aNextLots[i];
    // A run in progress goes on from the new start price.
    clock.CurrentPrice = clock.StartPrice;
    // Frames are matched by clock number here instead of through NotifyClock, because they take
    // the whole record through ShowClockInfo.
    mListeners.ForEach([&](IClockListener& aListener) {
        if (aListener.GetClockNr() == aClockNr)
            aListener.ShowClockInfo(clock);
    });
    // An empty record still updates the fields and the frames, but it is not announced as a lot.
    if (!aLotRecord.isEmpty())
        mListeners.ForEachEventListener([&](IClockEventListener& aListener) { aListener.LotAnnounced(clock); });
}
