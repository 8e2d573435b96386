/*
 * Writes and reads delimited lists. The writer quotes exactly the entries that the reader would
 * otherwise split, trim or cut short. The reader's lenient rules (skipped blanks, doubled quotes,
 * a trailing delimiter) are the counterpart of the writer's choices.
 */
#include "delimitedtext.h"

namespace {

constexpr char Quote = '"';

bool IsBlankOrControl(char aChar)
{
    const auto code = static_cast<unsigned char>(aChar);
    // Code 0 is excluded so that a NUL stops the reader rather than being skipped.
    return code >= 1 && code <= 32;
}

bool NeedsQuotes(const QByteArray& aEntry, char aDelimiter)
{
    for (const char c : aEntry) {
        // Code 0 counts too: unquoted, a NUL would end the reading.
        if (static_cast<unsigned char>(c) <= 32 || c == Quote || c == aDelimiter)
            return true;
    }
    return false;
}

QByteArray Quoted(const QByteArray& aEntry)
{
    QByteArray text = aEntry;
    text.replace(Quote, QByteArray(2, Quote));
    return Quote + text + Quote;
}

} // namespace

QByteArray WriteDelimitedText(const QList<QByteArray>& aEntries, char aDelimiter)
{
    // Otherwise the list would be written as nothing, and reading nothing gives no entries at all.
    if (aEntries.size() == 1 && aEntries.first().isEmpty())
        return QByteArray(2, Quote);
    QByteArray text;
    for (qsizetype i = 0; i < aEntries.size(); ++i) {
        if (i > 0)
            text += aDelimiter;
        text += NeedsQuotes(aEntries[i], aDelimiter) ? Quoted(aEntries[i]) : aEntries[i];
    }
    return text;
}

QList<QByteArray> ReadDelimitedText(const QByteArray& aText, char aDelimiter)
{
    QList<QByteArray> entries;
    const qsizetype end = aText.size();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
        while (p < end && IsBlankOrControl(aText[p]))
            ++p;
    };
    skipBlanks();
    // A NUL where an entry would start ends the list.
    while (p < end && aText[p] != '\0') {
        QByteArray entry;
        if (aText[p] == Quote) {
            ++p;
            while (p < end) {
                if (aText[p] == Quote) {
                    // A doubled quote stands for one: "a""b" reads as a"b.
                    if (p + 1 < end && aText[p + 1] == Quote) {
                        entry += Quote;
                        p += 2;
                        continue;
                    }
                    // A quote with no closing quote takes the rest of the text.
                    ++p; // the closing quote
                    break;
                }
                entry += aText[p++];
            }
        } else {
            const qsizetype start = p;
            // Also stops at a blank, so an unquoted "a b" reads as two entries.
            while (p < end && static_cast<unsigned char>(aText[p]) > 32 && aText[p] != aDelimiter)
                ++p;
            entry = aText.mid(start, p - start);
        }
        entries.append(entry);
        skipBlanks();
        if (p < end && aText[p] == aDelimiter) {
            // Only a trailing delimiter needs this. "a||b" already yields the middle empty entry,
            // because the next pass stops at once on the delimiter.
            if (p + 1 == end)
                entries.append(QByteArray());
            ++p;
            skipBlanks();
        }
    }
    return entries;
}
