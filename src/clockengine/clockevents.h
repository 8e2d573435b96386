// What the engine tells the parts beside the buying screen (the market memory, the watch list):
// a lot announced on any clock of the login, each step of a clock's local price run, and every
// sale seen on the wire, the buyer's own or another's. Listeners run on the GUI thread inside the
// engine's own call, so they must be quick and must not block: anything slow goes to a queue.
#pragma once

#include "clockcommon.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>

// One sale as the engine saw it: the "TR" transaction and the lot that was on its clock.
struct TSaleRecord
{
    QDateTime Time;                // local wall-clock time the transaction arrived
    std::int32_t ClockNr = 0;
    QByteArray AuctionName;        // the clock's hall, as the server names it
    QByteArray AuctionShortName;
    QByteArray CheckID;            // the lot's check identity at the sale
    std::int32_t LotNumber = 0;
    QByteArray Vessel;
    QByteArray Species;
    QByteArray Size;
    QByteArray Quality;
    QByteArray Presentation;
    std::int32_t Boxes = 0;        // boxes in this transaction
    std::int64_t WeightTenths = 0; // total weight of the transaction in tenths of a kilogram
    std::int32_t Price = 0;        // hundredths per kilogram
    QByteArray BuyerNr;
    bool Own = false;              // bought by this login
    QByteArray Reference;          // the transaction reference
};

class IClockEventListener
{
public:
    virtual ~IClockEventListener() = default;

    // A new lot record arrived for aClock (any clock, shown in a frame or not).
    virtual void LotAnnounced(const TClockInfo& /*aClock*/) {}
    // The local price run of aClock stepped; aClock.CurrentPrice is the price now on screen.
    virtual void PriceTicked(const TClockInfo& /*aClock*/) {}
    // A clock started a run for the lot with aClock.LotCheckID.
    virtual void ClockStarted(const TClockInfo& /*aClock*/) {}
    // A sale was seen on the wire.
    virtual void SaleSeen(const TSaleRecord& /*aSale*/) {}
};
