// The texts inside clock messages: pieces cut at a separator, the buyer and price of a stop, the
// check identity of a start, and the texts the buyer sends back. Pure functions, no state.
#pragma once

#include <QByteArray>
#include <QList>

namespace ClockText {

// aCount pieces of aText cut at aSeparator, the first before the first separator and so on; a
// piece that is not there is empty, and whatever follows the last piece is dropped.
QList<QByteArray> CutPieces(const QByteArray& aText, char aSeparator, int aCount);

// A decimal integer, 0 for empty or anything else.
int DecimalOrZero(const QByteArray& aText);

struct TBuyerResult
{
    QByteArray BuyerType;
    int BuyerNr = 0;
    int Price = 0;

    bool operator==(const TBuyerResult&) const = default;
};

// "ba": the first character of KoperID is the buyer type, the rest the buyer number; an empty
// KoperID is a sale to type "L", buyer 0.
TBuyerResult FromKoperID(const QByteArray& aKoperID, int aPrice);

// "CLOCKSTOP" content "<type><buyer>|<price>": a first piece of one character is a buyer number
// without a type.
TBuyerResult FromClockStop(const QByteArray& aContent);

// "CLOCKSTART" content "<check ID>|<speed>".
struct TClockStartContent
{
    QByteArray CheckID;
    int Speed = 0;
};
TClockStartContent FromClockStart(const QByteArray& aContent);

// The check identity a start announces: its first bar-separated piece.
QByteArray StartCheckID(const QByteArray& aCheckID);

// Round and position of "csp" as one price in hundredths. Computed wide: a peer's numbers must
// not overflow into undefined behaviour.
int StopPrice(int aRound, int aPosition);

// The CheckID of a buy intention: the clock's check ID, a bar, the lot number and a bar.
QByteArray BuyCheckID(const QByteArray& aClockCheckID, int aLotNumber);

// The content of the "EBA" amount message: lot, sub-buyer, amount and login ID (upper case).
QByteArray AmountContent(int aLotNumber, const QByteArray& aSubNr, int aAmount, const QByteArray& aLoginID);

} // namespace ClockText
