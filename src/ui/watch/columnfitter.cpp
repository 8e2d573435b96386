/*
 * Sizes a table's columns to their contents, then narrows the listed columns until the header fits
 * the viewport, and does this again on each viewport resize. TwoLineCaption splits a heading at
 * the separator nearest its middle.
 */
#include "columnfitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>

TColumnFitter::TColumnFitter(QTableWidget* aTable, QList<int> aCutFirst, int aKeptWidth)
    : QObject(aTable), mTable(aTable), mCutFirst(std::move(aCutFirst)), mKeptWidth(aKeptWidth)
{
    mTable->viewport()->installEventFilter(this);
}

void TColumnFitter::Fit()
{
    mTable->resizeColumnsToContents();
    // Example: header 1400, viewport 1200 gives an excess of 200; a first column 150 wide with a
    // kept width of 80 gives up 70, leaving 130 for the next column.
    int excess = mTable->horizontalHeader()->length() - mTable->viewport()->width();
    for (const int column : mCutFirst) {
        if (excess <= 0)
            break;
        const int width = mTable->columnWidth(column);
        // A column already at or under the kept width is not cut.
        const int cut = std::min(excess, std::max(0, width - mKeptWidth));
        mTable->setColumnWidth(column, width - cut);
        excess -= cut;
    }
}

bool TColumnFitter::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == mTable->viewport() && aEvent->type() == QEvent::Resize)
        Fit();
    return QObject::eventFilter(aWatched, aEvent);
}

QString TwoLineCaption(const QString& aCaption)
{
    qsizetype best = -1;
    // The first and last characters are never break points, so neither line is empty; on a tie the
    // earlier separator wins.
    for (qsizetype i = 1; i + 1 < aCaption.size(); ++i) {
        const QChar c = aCaption[i];
        if ((c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/'))
            && (best < 0 || std::abs(aCaption.size() / 2 - i) < std::abs(aCaption.size() / 2 - best)))
            best = i;
    }
    if (best < 0)
        return aCaption;
    // A blank is dropped at the break, while a hyphen or slash stays at the end of the first line:
    // "Size/Quality" becomes "Size/" and "Quality".
    if (aCaption[best] == QLatin1Char(' '))
        return aCaption.left(best) + QLatin1Char('\n') + aCaption.mid(best + 1);
    return aCaption.left(best + 1) + QLatin1Char('\n') + aCaption.mid(best + 1);
}
