// TNextLotsTable: the four lots after the one on offer, one row each, as the engine announces
// them ("vessel|species|size|quality|presentation|boxes|weight in tenths"). Rows that match a
// watch rule stand out. It takes no focus and no selection: a buyer's keys belong to the clock.
#pragma once

#include "clockcommon.h"

#include <QTableWidget>

#include <array>

class TNextLotsTable final : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int Columns = 7;

    explicit TNextLotsTable(QWidget* aParent);

    // Empties every row, keeping the rows and their alignment.
    void Reset();
    // Shows the announced aText in row aRow (empty: an empty row).
    void ShowLot(int aRow, const QString& aText);
    void Mark(const std::array<bool, NextLotCount>& aMarked);
    // The column headings, in column order.
    void SetCaptions(const QStringList& aCaptions) { setHorizontalHeaderLabels(aCaptions); }

signals:
    // The context menu was asked for on row aRow, which shows a lot.
    void LotMenuRequested(const QPoint& aGlobalPos, int aRow);
};
