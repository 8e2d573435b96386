// What the purchase file does not say about an own purchase but the orders need: its hall, its
// lot number, and the rule whose automatic buy it was. "TRANSACTIONS/<LOGINID>/orders.dat" in the
// data folder, one line per own purchase, appended and flushed as the purchase line is:
//
//   13/12/2026 10:31:02;1;K1-150-34;150;Lota de Matosinhos;MATOS;3
//   (time; clock; reference; lot number; hall; hall short name; rule id, 0 for a key buy)
//
// A purchase without its line (one from before, or one whose line was lost) still counts: for
// the first matching rule, its hall unknown.
#pragma once

#include "orderbook.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace OrderJournalFile {
inline constexpr char FileName[] = "orders.dat";
} // namespace OrderJournalFile

QByteArray OrderJournalLine(const TOrderPurchase& aPurchase);

class TOrderJournal
{
public:
    // aDataFolder ends with '/'. Throws EInvalidLoginID for an identity that cannot name a folder.
    TOrderJournal(const QString& aDataFolder, const QByteArray& aLoginID);

    const QString& FilePath() const { return mFilePath; }

    // Throws EFileError.
    void Append(const TOrderPurchase& aPurchase) const;

    // The login's own purchases from the purchase file, each with what this journal adds. Lines
    // that cannot be read count for nothing; aUnreadable says how many (logged once by the
    // caller). Throws EFileError when the purchase file cannot be read.
    QList<TOrderPurchase> ReadPurchases(int& aUnreadable) const;

private:
    QString mDataFolder;
    QByteArray mLoginID;
    QString mFilePath;
};
