/*
 * Shows purchase rows through a flat table model and a view of fixed geometry. The model serves
 * each cell's text and alignment, the view fixes every row at RowHeight and every column at its
 * PurchaseColumnWidths entry, and a delegate paints the texts from a cache of laid-out static
 * texts. New purchases enter at the top through PushFront. TPurchaseHeadings places its labels at
 * the same widths, offset by the list's frame, so they stand over the columns of the hidden
 * header.
 */
#include "purchaselistview.h"

#include "plaintext.h"

#include <QHeaderView>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace {

constexpr int RowHeight = 17;
constexpr int HeadingHeight = 16;

// Plain white text in the cell: the list never shows a selection or focus. Each text is laid out
// once and kept: drawing every cell through the style and the text shaper again would cost more
// than a purchase may take, and the same vessels, species and amounts come back row after row.
class TPurchaseCellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        const QStaticText& laidOut = LaidOut(text, aOption.font);
        const QRect cell = aOption.rect.adjusted(CellPadding, 0, -CellPadding, 0);
        const QSizeF size = laidOut.size();
        // cell.right() is inclusive, hence the +1: a cell at x 100 and 80 wide becomes 102..177
        // after padding, so a 30-pixel text starts at 148 and ends flush at 178.
        const qreal left = IsRightAlignedPurchaseColumn(aIndex.column()) ? cell.right() + 1 - size.width() : cell.left();
        aPainter->save();
        // The clip keeps a text longer than its column from running into the next cell.
        aPainter->setClipRect(cell);
        aPainter->setPen(Qt::white);
        aPainter->setFont(aOption.font);
        aPainter->drawStaticText(QPointF(left, cell.top() + (cell.height() - size.height()) / 2), laidOut);
        aPainter->restore();
    }

private:
    static constexpr int CellPadding = 2;
    static constexpr qsizetype MaxKeptTexts = 4096;

    const QStaticText& LaidOut(const QString& aText, const QFont& aFont) const
    {
        // Layouts are prepared for one font, so a font change drops them all; reaching
        // MaxKeptTexts drops them too, which bounds the cache at the cost of laying the texts out
        // again.
        if (aFont != mFont || mTexts.size() >= MaxKeptTexts) {
            mTexts.clear();
            mFont = aFont;
        }
        auto found = mTexts.find(aText);
        if (found == mTexts.end()) {
            QStaticText laidOut(aText);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), aFont);
            found = mTexts.insert(aText, laidOut);
        }
        // The reference points into mTexts and holds only until the next call, which may clear the
        // cache; paint uses it before asking again.
        return *found;
    }

    mutable QFont mFont;
    mutable QHash<QString, QStaticText> mTexts;
};

} // namespace

bool IsRightAlignedPurchaseColumn(int aColumn)
{
    // Boxes and every column after it align right; the columns before it align left.
    return aColumn >= PurchaseColumn::Boxes;
}

int TPurchaseListModel::rowCount(const QModelIndex& aParent) const
{
    // A valid parent would mean a child of a cell, which this flat list never has.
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
    // The full-list path leaves the count as it is, even when it already exceeds aCapacity: with
    // capacity 3 and 5 rows, the oldest row is dropped and 5 remain. An empty list always takes an
    // insert, even when aCapacity is 0.
    if (static_cast<int>(mRows.size()) >= aCapacity && !mRows.empty()) {
        // A full list keeps its row count: every row moves down by one, which the view repaints
        // without laying out rows, header and scroll bar again.
        mRows.pop_back();
        mRows.push_front(std::move(aRow));
        // Every row shifted, so the whole range is reported in one signal.
        emit dataChanged(index(0, 0), index(rowCount() - 1, PurchaseColumn::Count - 1), {Qt::DisplayRole});
        return;
    }
    beginInsertRows({}, 0, 0);
    mRows.push_front(std::move(aRow));
    endInsertRows();
}

TPurchaseListView::TPurchaseListView(QWidget* aParent)
    : QTableView(aParent)
    , mModel(this)
{
    // mModel is a member, so the model lives exactly as long as the view; the delegate is parented
    // to the view.
    setModel(&mModel);
    setItemDelegate(new TPurchaseCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections at RowHeight keep every row the same height, so the view need not measure
    // rows.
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
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns fit the windows
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QTableView { background-color: black; color: white; font-size: 13px;"
                                 " gridline-color: #606060; border: 1px solid #606060; }"));
}

QString TPurchaseListView::Cell(int aRow, int aColumn) const
{
    const TPurchaseRows& rows = mModel.Rows();
    // Out-of-range coordinates give an empty text.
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
        auto* label = PlainText::NewLabel(this);
        label->setGeometry(left, 0, width, HeadingHeight);
        label->setAlignment(Qt::AlignVCenter
                            | (IsRightAlignedPurchaseColumn(column) ? Qt::AlignRight : Qt::AlignLeft));
        label->setStyleSheet(QStringLiteral("color: white; font-size: 12px; font-weight: bold;"));
        mLabels[static_cast<std::size_t>(column)] = label;
        left += width;
    }
    setFixedHeight(HeadingHeight);
    // The minimum width is the frame plus every column's width, the point where the last label
    // ends.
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
