#include "purchaselistview.h"

#include <QHeaderView>

namespace {

constexpr int RowHeight = 17;
constexpr int HeadingHeight = 16;

} // namespace

bool IsRightAlignedPurchaseColumn(int aColumn)
{
    return aColumn >= PurchaseColumn::Boxes;
}

int TPurchaseListModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int TPurchaseListModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : PurchaseColumn::Count;
}

QVariant TPurchaseListModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= rowCount())
        return {};
    if (aRole == Qt::DisplayRole)
        return mRows[static_cast<std::size_t>(aIndex.row())][static_cast<std::size_t>(aIndex.column())];
    if (aRole == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (IsRightAlignedPurchaseColumn(aIndex.column()) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

void TPurchaseListModel::SetRows(TPurchaseRows aRows)
{
    beginResetModel();
    mRows = std::move(aRows);
    endResetModel();
}

void TPurchaseListModel::PushFront(TPurchaseRow aRow, int aCapacity)
{
    if (static_cast<int>(mRows.size()) >= aCapacity && !mRows.empty()) {
        const int last = static_cast<int>(mRows.size()) - 1;
        beginRemoveRows({}, last, last);
        mRows.pop_back();
        endRemoveRows();
    }
    beginInsertRows({}, 0, 0);
    mRows.push_front(std::move(aRow));
    endInsertRows();
}

TPurchaseListView::TPurchaseListView(QWidget* aParent)
    : QTableView(aParent)
    , mModel(this)
{
    setModel(&mModel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < PurchaseColumn::Count; ++column)
        setColumnWidth(column, PurchaseColumnWidths[static_cast<std::size_t>(column)]);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QTableView { background-color: black; color: white; font-size: 13px;"
                                 " gridline-color: #606060; border: 1px solid #606060; }"));
}

QString TPurchaseListView::Cell(int aRow, int aColumn) const
{
    const TPurchaseRows& rows = mModel.Rows();
    if (aRow < 0 || aRow >= static_cast<int>(rows.size()) || aColumn < 0 || aColumn >= PurchaseColumn::Count)
        return {};
    return rows[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aColumn)];
}

TPurchaseHeadings::TPurchaseHeadings(TPurchaseListView& aList, QWidget* aParent)
    : QWidget(aParent)
{
    // The list's cells start inside its frame, which its style sheet sets.
    aList.ensurePolished();
    int left = aList.frameWidth();
    for (int column = 0; column < PurchaseColumn::Count; ++column) {
        const int width = PurchaseColumnWidths[static_cast<std::size_t>(column)];
        auto* label = new QLabel(this);
        label->setGeometry(left, 0, width, HeadingHeight);
        label->setAlignment(Qt::AlignVCenter
                            | (IsRightAlignedPurchaseColumn(column) ? Qt::AlignRight : Qt::AlignLeft));
        label->setStyleSheet(QStringLiteral("color: white; font-size: 12px; font-weight: bold;"));
        mLabels[static_cast<std::size_t>(column)] = label;
        left += width;
    }
    setFixedHeight(HeadingHeight);
    setMinimumWidth(left);
}

namespace PurchasesLook {

QString ButtonSheet()
{
    return QStringLiteral("QPushButton { background-color: black; color: white; border: 1px solid yellow;"
                          " font-size: 14px; padding: 2px 8px; }"
                          "QPushButton:pressed { background-color: #303000; }");
}

} // namespace PurchasesLook
