/*
 * Converts between the engine's sale records, whose texts are Windows-1252 bytes, and team
 * entries, whose texts are UTF-8, and names entry kinds for storage. MakeTeamEntry gives every
 * entry a fresh random key, copies the numbers through CopyPlainFields and decodes each text
 * through the TextFields table. SaleRecordOf walks the same two helpers the other way, so the
 * conversions stay symmetric as long as each text field is listed in the table once.
 */
#include "teamentry.h"

#include "windows1252.h"

#include <QUuid>

#include <utility>

namespace {

// Indexed by the enum's value, so the order must follow TTeamEntryKind: Purchase, Sale, Login,
// Logout.
constexpr const char* KindNames[] = {"purchase", "sale", "login", "logout"};

// The texts of a sale: the engine's Windows-1252 bytes and the entry's UTF-8 text.
constexpr std::pair<QByteArray TSaleRecord::*, QString TTeamEntry::*> TextFields[] = {
    {&TSaleRecord::AuctionName, &TTeamEntry::Auction},
    {&TSaleRecord::AuctionShortName, &TTeamEntry::AuctionShort},
    {&TSaleRecord::CheckID, &TTeamEntry::CheckID},
    {&TSaleRecord::Reference, &TTeamEntry::Reference},
    {&TSaleRecord::Vessel, &TTeamEntry::Vessel},
    {&TSaleRecord::Species, &TTeamEntry::Species},
    {&TSaleRecord::Size, &TTeamEntry::Size},
    {&TSaleRecord::Quality, &TTeamEntry::Quality},
    {&TSaleRecord::Presentation, &TTeamEntry::Presentation},
    {&TSaleRecord::BuyerNr, &TTeamEntry::SubBuyer},
};

// The fields a sale and an entry name alike and keep alike, either way.
template <typename TFrom, typename TTo>
void CopyPlainFields(const TFrom& aFrom, TTo& aTo)
{
    aTo.Time = aFrom.Time;
    aTo.ClockNr = aFrom.ClockNr;
    aTo.LotNumber = aFrom.LotNumber;
    aTo.Boxes = aFrom.Boxes;
    aTo.WeightTenths = aFrom.WeightTenths;
    aTo.Price = aFrom.Price;
    aTo.Own = aFrom.Own;
}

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
    // The comparison is exact and case-sensitive; any other word, "Sale" included, gives nullopt.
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
    entry.Login = FromWindows1252(aLoginID);
    // OrderId is not set here and stays empty.
    CopyPlainFields(aSale, entry);
    for (const auto& [wire, text] : TextFields)
        entry.*text = FromWindows1252(aSale.*wire);
    return entry;
}

TSaleRecord SaleRecordOf(const TTeamEntry& aEntry)
{
    TSaleRecord sale;
    CopyPlainFields(aEntry, sale);
    for (const auto& [wire, text] : TextFields)
        sale.*wire = ToWindows1252(aEntry.*text);
    return sale;
}

TTeamEntry MakePresenceEntry(TTeamEntryKind aKind, const QByteArray& aLoginID, const QDateTime& aTime)
{
    // Only Time comes from the caller; every other field comes from a default-made record.
    TSaleRecord nothing;
    nothing.Time = aTime;
    return MakeTeamEntry(aKind, aLoginID, nothing);
}
