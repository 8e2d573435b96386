// The ten-column purchase list as the buyer sees it, in the purchases frame and in the history:
// black, white 13-pixel text, grid lines, a vertical scroll bar, no header row of its own (the
// headings are labels above the columns) and no selection shown.
#pragma once

#include "purchaserows.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <QTableView>
#include <QWidget>

#include <array>

// Width in pixels and right alignment of each column, in column order.
inline constexpr std::array<int, PurchaseColumn::Count> PurchaseColumnWidths = {68, 124, 122, 21, 38,
                                                                                166, 60, 60, 107, 121};
bool IsRightAlignedPurchaseColumn(int aColumn);

class TPurchaseListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& aParent = {}) const override;
    int columnCount(const QModelIndex& aParent = {}) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;

    const TPurchaseRows& Rows() const { return mRows; }
    void SetRows(TPurchaseRows aRows);
    void Clear() { SetRows({}); }
    // Puts aRow on top; when the list already holds aCapacity rows the bottom one goes first.
    void PushFront(TPurchaseRow aRow, int aCapacity);

private:
    TPurchaseRows mRows;
};

class TPurchaseListView final : public QTableView
{
    Q_OBJECT

public:
    explicit TPurchaseListView(QWidget* aParent = nullptr);

    TPurchaseListModel& Model() { return mModel; }
    const TPurchaseListModel& Model() const { return mModel; }
    // The text of a cell; empty outside the list.
    QString Cell(int aRow, int aColumn) const;

private:
    TPurchaseListModel mModel;
};

// The ten heading labels, each above its column of aList and aligned like it.
class TPurchaseHeadings final : public QWidget
{
    Q_OBJECT

public:
    TPurchaseHeadings(TPurchaseListView& aList, QWidget* aParent = nullptr);

    QLabel* Heading(int aColumn) const { return mLabels[static_cast<std::size_t>(aColumn)]; }

private:
    std::array<QLabel*, PurchaseColumn::Count> mLabels{};
};

// Colours of the purchases windows: the program's black, yellow and white, lime for the credit.
namespace PurchasesLook {
// Black flat panels with a yellow frame and white text, used as buttons.
QString ButtonSheet();
} // namespace PurchasesLook
