// "auctions.dat": the auction code and description of clocks 1..10, provided at installation.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

inline constexpr int AuctionEntryCount = 10;

// Lines "N=code=description"; a third '=' ends the description. Only the first ten lines of the
// file are read. The entry number is the clock number.
class TAuctionList
{
public:
    // A line that was not stored, for the diagnostic log.
    struct TSkippedLine
    {
        int LineNumber = 0; // 1-based
        QByteArray Text;
    };

    // A missing file, or a line whose entry number is no integer or lies outside 1..10, still lets
    // the engine start: those entries stay empty and the lines are skipped (and logged by
    // ReadFile). A buyer program that cannot start over an installation file helps nobody.
    static TAuctionList Parse(const QByteArray& aText);
    static TAuctionList ReadFile(const QString& aPath);

    // Empty for entries that were not given and for numbers outside 1..10.
    QByteArray Code(int aEntryNr) const;
    QByteArray Description(int aEntryNr) const;

    const QList<TSkippedLine>& SkippedLines() const { return mSkipped; }

private:
    std::array<QByteArray, AuctionEntryCount + 1> mCodes;        // index 0 unused
    std::array<QByteArray, AuctionEntryCount + 1> mDescriptions; // index 0 unused
    QList<TSkippedLine> mSkipped;
};
