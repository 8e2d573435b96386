#include "teamentry.h"

#include "windows1252.h"

#include <QUuid>

namespace {

constexpr const char* KindNames[] = {"purchase", "sale", "login", "logout"};

QString NewKey()
{
    // Random (version 4): two desks, or one desk twice, never make the same key.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QString TeamEntryKindName(TTeamEntryKind aKind)
{
    return QString::fromLatin1(KindNames[static_cast<int>(aKind)]);
}

std::optional<TTeamEntryKind> TeamEntryKindFromName(const QString& aName)
{
    for (int kind = 0; kind < int(std::size(KindNames)); ++kind) {
        if (aName == QLatin1String(KindNames[kind]))
            return static_cast<TTeamEntryKind>(kind);
    }
    return std::nullopt;
}

TTeamEntry MakeTeamEntry(TTeamEntryKind aKind, const QByteArray& aLoginID, const TSaleRecord& aSale)
{
    TTeamEntry entry;
    entry.Key = NewKey();
    entry.Kind = aKind;
    entry.Time = aSale.Time;
    entry.Login = FromWindows1252(aLoginID);
    entry.Auction = FromWindows1252(aSale.AuctionName);
    entry.AuctionShort = FromWindows1252(aSale.AuctionShortName);
    entry.ClockNr = aSale.ClockNr;
    entry.LotNumber = aSale.LotNumber;
    entry.CheckID = FromWindows1252(aSale.CheckID);
    entry.Reference = FromWindows1252(aSale.Reference);
    entry.Vessel = FromWindows1252(aSale.Vessel);
    entry.Species = FromWindows1252(aSale.Species);
    entry.Size = FromWindows1252(aSale.Size);
    entry.Quality = FromWindows1252(aSale.Quality);
    entry.Presentation = FromWindows1252(aSale.Presentation);
    entry.Boxes = aSale.Boxes;
    entry.WeightTenths = aSale.WeightTenths;
    entry.Price = aSale.Price;
    entry.SubBuyer = FromWindows1252(aSale.BuyerNr);
    entry.Own = aSale.Own;
    return entry;
}

TTeamEntry MakePresenceEntry(TTeamEntryKind aKind, const QByteArray& aLoginID, const QDateTime& aTime)
{
    TSaleRecord nothing;
    nothing.Time = aTime;
    return MakeTeamEntry(aKind, aLoginID, nothing);
}
