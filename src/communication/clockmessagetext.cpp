/*
 * Small text helpers built around CutPieces. The parsers cut message content into a fixed number
 * of pieces and read numbers through DecimalOrZero, and the builders join fields with bars.
 */
#include "clockmessagetext.h"

#include "orvohelper.h"

#include <cstdint>
#include <limits>

namespace ClockText {

QList<QByteArray> CutPieces(const QByteArray& aText, char aSeparator, int aCount)
{
    QList<QByteArray> pieces;
    pieces.reserve(aCount);
    qsizetype from = 0;
    bool rest = true; // something is left to cut from
    // Exactly aCount pieces come out, so callers may index every one: "a|b|c" with 2 gives "a" and
    // "b", and "a" with 2 gives "a" and "".
    for (int i = 0; i < aCount; ++i) {
        if (!rest) {
            pieces.append(QByteArray());
            continue;
        }
        const qsizetype at = aText.indexOf(aSeparator, from);
        if (at < 0) {
            pieces.append(aText.mid(from));
            rest = false;
        } else {
            pieces.append(aText.mid(from, at - from));
            from = at + 1;
        }
    }
    return pieces;
}

int DecimalOrZero(const QByteArray& aText)
{
    return FieldToInt(aText);
}

TBuyerResult FromKoperID(const QByteArray& aKoperID, int aPrice)
{
    if (aKoperID.isEmpty())
        return {"L", 0, aPrice};
    // Example: "K123" gives type "K" and buyer 123.
    return {aKoperID.left(1), DecimalOrZero(aKoperID.mid(1)), aPrice};
}

TBuyerResult FromClockStop(const QByteArray& aContent)
{
    const QList<QByteArray> pieces = CutPieces(aContent, '|', 2);
    const QByteArray& buyer = pieces[0];
    TBuyerResult result;
    // "K12|350" gives type K, buyer 12 and price 350; "7|350" gives no type, buyer 7 and price
    // 350.
    if (buyer.size() > 1) {
        result.BuyerType = buyer.left(1);
        result.BuyerNr = DecimalOrZero(buyer.mid(1));
    } else {
        result.BuyerNr = DecimalOrZero(buyer);
    }
    result.Price = DecimalOrZero(pieces[1]);
    return result;
}

TClockStartContent FromClockStart(const QByteArray& aContent)
{
    const QList<QByteArray> pieces = CutPieces(aContent, '|', 2);
    // "ABC|3" gives check ID "ABC" and speed 3.
    return {pieces[0], DecimalOrZero(pieces[1])};
}

QByteArray StartCheckID(const QByteArray& aCheckID)
{
    // Everything from the first bar on is dropped; without a bar the whole text is kept.
    return CutPieces(aCheckID, '|', 1)[0];
}

int StopPrice(int aRound, int aPosition)
{
    // Example: round 21474837 becomes 2147483700 after the multiply, which is above INT_MAX, so
    // INT_MAX is returned.
    const std::int64_t price = std::int64_t(aRound) * 100 + aPosition;
    if (price > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (price < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(price);
}

QByteArray BuyCheckID(const QByteArray& aClockCheckID, int aLotNumber)
{
    return aClockCheckID + '|' + QByteArray::number(aLotNumber) + '|';
}

QByteArray AmountContent(int aLotNumber, const QByteArray& aSubNr, int aAmount, const QByteArray& aLoginID)
{
    return QByteArray::number(aLotNumber) + '|' + aSubNr + '|' + QByteArray::number(aAmount) + '|'
           + aLoginID.toUpper();
}

} // namespace ClockText
