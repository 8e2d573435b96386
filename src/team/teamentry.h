// One thing a desk tells the firm's team server: an own purchase, a sale seen on a clock (the
// pooled market), or the desk's login or logout (presence). Texts are UTF-8, as the server keeps
// them; the engine's Windows-1252 bytes are decoded once, when an entry is made.
#pragma once

#include "clockevents.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

enum class TTeamEntryKind { Purchase, Sale, Login, Logout };

// "purchase", "sale", "login", "logout": the word the outbox keeps and a server may use.
QString TeamEntryKindName(TTeamEntryKind aKind);
std::optional<TTeamEntryKind> TeamEntryKindFromName(const QString& aName);

struct TTeamEntry
{
    // Unique and stable: made once when the entry is recorded and sent with every try, so the
    // server stores each key once and a resend is a no-op.
    QString Key;
    TTeamEntryKind Kind = TTeamEntryKind::Sale;
    QDateTime Time;      // when the desk saw it, local time with its offset
    QString Login;       // the desk's login identity
    QString Auction;     // the hall, as the server names it
    QString AuctionShort;
    std::int32_t ClockNr = 0;
    std::int32_t LotNumber = 0;
    QString CheckID;     // the lot's check identity
    QString Reference;   // the transaction reference
    QString Vessel;
    QString Species;
    QString Size;
    QString Quality;
    QString Presentation;
    std::int32_t Boxes = 0;
    std::int64_t WeightTenths = 0; // tenths of a kilogram
    std::int32_t Price = 0;        // hundredths per kilogram
    QString SubBuyer;    // the buyer number the lot went to
    bool Own = false;
    // The shared order an automatic buy was made for, so that other desks count it against that
    // order; none for a key's buy, a rule of the desk's own, a sale or presence.
    std::optional<qint64> OrderId;

    friend bool operator==(const TTeamEntry&, const TTeamEntry&) = default;
};

// A new entry with a new key: a purchase or sale from the engine's record, or a presence event
// (aSale then gives nothing but may be empty).
TTeamEntry MakeTeamEntry(TTeamEntryKind aKind, const QByteArray& aLoginID, const TSaleRecord& aSale);
TTeamEntry MakePresenceEntry(TTeamEntryKind aKind, const QByteArray& aLoginID, const QDateTime& aTime);

// The engine's record of an entry's sale or purchase again, its texts as the wire's bytes.
TSaleRecord SaleRecordOf(const TTeamEntry& aEntry);
