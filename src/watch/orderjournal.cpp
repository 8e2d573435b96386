/*
 * Writes and reads the orders journal beside the purchase file, and joins the two when the login's
 * purchases are read. OrderJournalLine writes the seven fields the purchase file lacks, and Append
 * adds one such line per own purchase. ReadPurchases first groups the journal's lines by clock,
 * reference and day. It then reads and checks each purchase file line and takes the oldest journal
 * entry with the same key to fill in lot number, hall names and rule identity. A purchase with no
 * entry keeps those at their defaults.
 */
#include "orderjournal.h"

#include "purchasefile.h"
#include "windows1252.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {

constexpr char Separator = ';';

// One field of a journal line: no separator, no line break.
QByteArray Field(const QByteArray& aText)
{
    QByteArray text = aText;
    // A separator inside a hall name or reference would shift every later field when ReadPurchases
    // splits the line, so it becomes a comma.
    text.replace(Separator, ',');
    return PurchaseFileLine(text).trimmed();
}

// A reference names a sale within its day and clock; a simulator restarted the same day may
// repeat one, so lines with the same key are taken in the order they were written.
QByteArray JoinKey(int aClockNr, const QByteArray& aReference, const QDate& aDay)
{
    // The reference is trimmed here because the journal's raw field and the purchase file's
    // trimmed reference must give the same key: clock 1 with reference " K1-150-34" or "K1-150-34"
    // both give 1|K1-150-34| followed by the ISO day.
    return QByteArray::number(aClockNr) + '|' + aReference.trimmed() + '|' + aDay.toString(Qt::ISODate).toLatin1();
}

struct TJournalEntry
{
    std::int32_t LotNumber = 0;
    QString Hall;
    QString HallShort;
    int RuleId = 0;
};

std::optional<std::int64_t> WholeNumber(const QByteArray& aText)
{
    const std::optional<double> value = ParsePurchaseNumber(aText);
    // The 1e15 bound keeps the rounded value inside int64; llround rounds halves away from zero,
    // so 12.5 becomes 13.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e15)
        return std::nullopt;
    return std::llround(*value);
}

} // namespace

QByteArray OrderJournalLine(const TOrderPurchase& aPurchase)
{
    const QList<QByteArray> fields = {
        FormatPurchaseTime(aPurchase.Time),
        QByteArray::number(aPurchase.ClockNr),
        Field(aPurchase.Reference),
        QByteArray::number(aPurchase.LotNumber),
        Field(ToWindows1252(aPurchase.Lot.AuctionName)),
        Field(ToWindows1252(aPurchase.Lot.AuctionShortName)),
        QByteArray::number(aPurchase.RuleId),
    };
    QByteArray line;
    for (const QByteArray& field : fields) {
        // A separator goes before every field but the first, found by address rather than by
        // content, so an empty field still holds its place.
        if (!line.isEmpty() || &field != &fields.first())
            line += Separator;
        line += field;
    }
    return line;
}

TOrderJournal::TOrderJournal(const QString& aDataFolder, const QByteArray& aLoginID)
    : mDataFolder(aDataFolder), mLoginID(aLoginID),
      mFilePath(TPurchaseFile(aDataFolder, aLoginID).FolderPath() + QLatin1String(OrderJournalFile::FileName))
{
}

void TOrderJournal::Append(const TOrderPurchase& aPurchase) const
{
    // The folder is asked for on every append, so the first purchase of a login can be written
    // before anything else has made its folder.
    TPurchaseFile(mDataFolder, mLoginID).CreateFolder();
    AppendPurchaseLine(mFilePath, OrderJournalLine(aPurchase));
}

QList<TOrderPurchase> TOrderJournal::ReadPurchases(int& aUnreadable) const
{
    aUnreadable = 0;
    QHash<QByteArray, QList<TJournalEntry>> entries;
    if (QFile::exists(mFilePath)) {
        for (const QByteArray& raw : ReadWholeFile(mFilePath).split('\n')) {
            const QList<QByteArray> fields = raw.trimmed().split(Separator);
            if (fields.size() < 7)
                continue; // a cut line: the purchase still counts, without its hall
            const std::optional<QDateTime> time = ParsePurchaseTime(fields[0]);
            if (!time)
                continue;
            TJournalEntry entry;
            entry.LotNumber = fields[3].trimmed().toInt();
            entry.Hall = FromWindows1252(fields[4]);
            entry.HallShort = FromWindows1252(fields[5]);
            entry.RuleId = fields[6].trimmed().toInt();
            // Entries with the same key stay in write order, which takeFirst below relies on.
            // Journal lines that fail the checks above are dropped without adding to aUnreadable.
            entries[JoinKey(fields[1].trimmed().toInt(), fields[2], time->date())].append(entry);
        }
    }

    QList<TOrderPurchase> purchases;
    const TPurchaseFile file(mDataFolder, mLoginID);
    for (const QByteArray& line : file.ReadLines()) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> fields = SplitPurchaseLine(line);
        const std::optional<QDateTime> time =
            fields.size() >= PurchaseField::Count ? ParsePurchaseTime(fields[PurchaseField::Time]) : std::nullopt;
        const std::optional<std::int64_t> price = time ? WholeNumber(fields[PurchaseField::Price]) : std::nullopt;
        const std::optional<std::int64_t> boxes = time ? WholeNumber(fields[PurchaseField::Boxes]) : std::nullopt;
        const std::optional<std::int64_t> weight = time ? WholeNumber(fields[PurchaseField::TotalWeight]) : std::nullopt;
        bool clockOk = false;
        const int clockNr = time ? fields[PurchaseField::ClockNr].trimmed().toInt(&clockOk) : 0;
        // The limits keep each value within what the int32 casts below and later cost arithmetic
        // take: price up to 100,000,000 hundredths per kilogram, boxes up to 1,000,000, weight up
        // to 1,000,000,000 tenths. A failing line is counted, not thrown.
        if (!time || !price || !boxes || !weight || !clockOk || *price < 0 || *price > 100'000'000 || *boxes < 0
            || *boxes > 1'000'000 || *weight < 0 || *weight > 1'000'000'000) {
            ++aUnreadable;
            continue;
        }
        TOrderPurchase purchase;
        purchase.Time = *time;
        purchase.ClockNr = clockNr;
        purchase.Reference = fields[PurchaseField::Reference].trimmed();
        purchase.Price = static_cast<std::int32_t>(*price);
        purchase.Boxes = static_cast<std::int32_t>(*boxes);
        purchase.WeightTenths = *weight;
        purchase.Lot.Species = FromWindows1252(fields[PurchaseField::Species]);
        purchase.Lot.Size = FromWindows1252(fields[PurchaseField::Size]);
        purchase.Lot.Quality = FromWindows1252(fields[PurchaseField::Quality]);
        purchase.Lot.Presentation = FromWindows1252(fields[PurchaseField::Presentation]);
        purchase.Lot.Vessel = FromWindows1252(fields[PurchaseField::Vessel]);
        if (auto found = entries.find(JoinKey(clockNr, purchase.Reference, time->date()));
            found != entries.end() && !found->isEmpty()) {
            // takeFirst uses up the entry, so a second purchase with the same clock, reference and
            // day gets the next journal line rather than the same one.
            const TJournalEntry entry = found->takeFirst();
            purchase.LotNumber = entry.LotNumber;
            purchase.Lot.AuctionName = entry.Hall;
            purchase.Lot.AuctionShortName = entry.HallShort;
            purchase.RuleId = entry.RuleId;
        }
        purchases.append(purchase);
    }
    return purchases;
}
