/*
 * Reads the purchase file in place: each line is a view into the loaded bytes that is split on
 * ';', checked, filtered and turned into a row. The species and vessel choices are gathered as
 * views too, before any filter applies, so each distinct text is decoded only once at the end.
 * Unreadable lines are counted and logged, except an unterminated last line.
 */
#include "purchasehistory.h"

#include "purchasefile.h"

#include <QSet>

#include <algorithm>

namespace {

std::optional<int> ClockNumber(QByteArrayView aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    // The text is trimmed before parsing, so " 3" reads 3; anything that is not an integer gives
    // no number, and the line is then skipped.
    return ok ? std::optional<int>(value) : std::nullopt;
}

QStringList DecodedChoices(const QSet<QByteArrayView>& aTexts)
{
    QStringList texts;
    texts.reserve(aTexts.size());
    for (const QByteArrayView text : aTexts)
        texts.append(DecodeWindows1252(text));
    return SortedChoices(std::move(texts));
}

} // namespace

QStringList SortedChoices(QStringList aTexts)
{
    std::sort(aTexts.begin(), aTexts.end(), [](const QString& aLeft, const QString& aRight) {
        const int order = aLeft.compare(aRight, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : aLeft < aRight;
    });
    // Texts that differ only in case are ordered exactly, so identical texts sit next to each
    // other and std::unique drops the repeats: "bar", "Bar", "bar" sorts to "Bar", "bar", "bar"
    // and leaves "Bar", "bar".
    aTexts.erase(std::unique(aTexts.begin(), aTexts.end()), aTexts.end());
    return aTexts;
}

TPurchaseHistory LoadPurchaseHistory(const QByteArray& aFileText, const TPurchaseFilter& aFilter, bool aFillLists)
{
    TPurchaseHistory history;
    // The filters in the file's own 8-bit form, so that lines are compared without decoding.
    const QByteArray vessel = EncodeWindows1252(aFilter.Vessel);
    const QByteArray species = EncodeWindows1252(aFilter.Species);
    QSet<QByteArrayView> allSpecies;
    QSet<QByteArrayView> allVessels;
    TPurchaseTextCache texts;

    const QByteArrayView text(aFileText);
    qsizetype start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        // Steps past the line end. After a last line with no '\n', end equals the size, so start
        // moves beyond it and the loop ends.
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines still count in lineNumber, so FirstSkippedLine matches the line as an editor
        // numbers it.
        if (line.trimmed().isEmpty())
            continue; // holds no purchase, so nothing was lost

        const TPurchaseFields fields = SplitPurchaseFields(line, ';');
        const std::optional<int> clockNr = ClockNumber(fields[0]);
        const std::optional<qint64> time = PurchaseTimeKey(fields[4]);
        const bool numbers = PurchaseRowReadable(fields);
        if (!clockNr || !time || !numbers) {
            // Text after the last line end that is no record is a write cut short, not a damaged
            // purchase: the engine sets it aside at the next buy.
            if (end == text.size())
                continue;
            // The post-increment lets only the first unreadable line set FirstSkippedLine.
            if (history.SkippedLines++ == 0)
                history.FirstSkippedLine = lineNumber;
            LogUnreadablePurchaseLine(line, !numbers ? "its price or weight is no number" : "its clock number or date cannot be read");
            continue;
        }
        if (aFillLists) {
            allSpecies.insert(fields[7]);
            allVessels.insert(fields[6]);
        }
        if (!vessel.isEmpty() && fields[6] != vessel)
            continue;
        if (!aFilter.Auction.isEmpty()) {
            // A clock number outside 1..AuctionEntryCount has no description to compare, so such a
            // line never passes an auction filter.
            const bool known = *clockNr >= 1 && *clockNr <= AuctionEntryCount;
            if (!known || aFilter.AuctionDescriptions[static_cast<std::size_t>(*clockNr)] != aFilter.Auction)
                continue;
        }
        if (!species.isEmpty() && fields[7] != species)
            continue;
        if (*time < aFilter.From || *time > aFilter.Til)
            continue;
        history.Rows.push_back(MakePurchaseRow(fields, 1, texts));
    }
    if (aFillLists) {
        history.Species = DecodedChoices(allSpecies);
        history.Vessels = DecodedChoices(allVessels);
    }
    return history;
}
