/*
 * Reads the installation's auction list, keeping a code and a description for entry numbers 1..10,
 * and collects the lines it could not place. Parse works on text and never fails. ReadFile adds
 * the file access and logs each problem, returning an empty list for a missing or unreadable file.
 */
#include "auctionlist.h"

#include "atomicfile.h"
#include "clockcommon.h"

#include <QFile>

TAuctionList TAuctionList::Parse(const QByteArray& aText)
{
    TAuctionList list;
    // A final newline leaves an empty last element, which is dropped so that it is not counted as
    // a line.
    QList<QByteArray> lines = aText.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The limit counts skipped lines as well, so a bad line still uses up one of the ten.
    for (int i = 0; i < lines.size() && i < AuctionEntryCount; ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> parts = line.split('=');
        bool isNumber = false;
        const int entryNr = parts[0].trimmed().toInt(&isNumber, 10);
        if (!isNumber || entryNr < 1 || entryNr > AuctionEntryCount) {
            list.mSkipped.append({i + 1, line});
            continue;
        }
        // "3=ABC=Cod fillets" stores code "ABC" and description "Cod fillets" at index 3; a
        // missing part reads as empty, and a later line with the same number overwrites the
        // earlier one.
        list.mCodes[entryNr] = parts.value(1).trimmed();
        list.mDescriptions[entryNr] = parts.value(2).trimmed();
    }
    return list;
}

TAuctionList TAuctionList::ReadFile(const QString& aPath)
{
    TAuctionList list;
    if (!QFile::exists(aPath)) {
        qCWarning(lcClockEngine) << "Auction list" << aPath << "is missing: no auction codes";
        return list;
    }
    try {
        list = Parse(ReadWholeFile(aPath));
    } catch (const EFileError& error) {
        qCWarning(lcClockEngine) << "Auction list not read:" << error.what();
        return list;
    }
    for (const TSkippedLine& skipped : list.mSkipped)
        qCWarning(lcClockEngine) << "Auction list" << aPath << "line" << skipped.LineNumber
                                 << "skipped, its entry number is not 1 to 10:" << skipped.Text;
    return list;
}

QByteArray TAuctionList::Code(int aEntryNr) const
{
    return aEntryNr >= 1 && aEntryNr <= AuctionEntryCount ? mCodes[aEntryNr] : QByteArray();
}

QByteArray TAuctionList::Description(int aEntryNr) const
{
    return aEntryNr >= 1 && aEntryNr <= AuctionEntryCount ? mDescriptions[aEntryNr] : QByteArray();
}
