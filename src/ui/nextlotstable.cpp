/*
 * A fixed-size, read-only table of NextLotCount upcoming lots. Reset creates every cell item;
 * ShowLot fills one row from a '|'-separated text; Mark colours the chosen rows; a right click on
 * a row that holds a lot emits LotMenuRequested. ShowLot, Mark and the menu handler call methods
 * on item(), so Reset must have created the cells first.
 */
#include "nextlotstable.h"

#include "framelabels.h"
#include "notifyvalue.h"

#include <QColor>
#include <QHeaderView>

namespace {

constexpr int RowHeight = 20;
constexpr std::array<int, TNextLotsTable::Columns> Widths = {104, 84, 26, 24, 92, 38, 48};

} // namespace

TNextLotsTable::TNextLotsTable(QWidget* aParent) : QTableWidget(NextLotCount, Columns, aParent)
{
    setObjectName(QStringLiteral("lvNextLots"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < Columns; ++column)
        setColumnWidth(column, Widths[static_cast<std::size_t>(column)]);
    // Room for the heading row and every lot row at 20 pixels, plus 6 for the frame: with 5 lots,
    // 20 × 6 + 6 = 126.
    setFixedHeight(RowHeight * (NextLotCount + 1) + 6);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        const int row = rowAt(aPos.y());
        // A row counts as holding a lot only when its column 1 has text; empty rows open no menu.
        if (row >= 0 && !item(row, 1)->text().isEmpty())
            emit LotMenuRequested(viewport()->mapToGlobal(aPos), row);
    });
}

void TNextLotsTable::Reset()
{
    // clearContents deletes the old items, and new ones are made for every cell below.
    clearContents();
    setRowCount(NextLotCount);
    for (int row = 0; row < NextLotCount; ++row)
        for (int column = 0; column < Columns; ++column) {
            auto* cell = new QTableWidgetItem;
            // Columns 5 and 6 hold numbers and align right.
            if (column >= 5)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, column, cell);
        }
}

void TNextLotsTable::ShowLot(int aRow, const QString& aText)
{
    // An empty text clears the whole row; fields missing from a short text show empty.
    const QStringList fields = aText.isEmpty() ? QStringList() : aText.split(QLatin1Char('|'));
    auto field = [&](int aIndex) { return aIndex < fields.size() ? fields.at(aIndex) : QString(); };
    for (int column = 0; column < Columns; ++column) {
        QString text;
        if (!aText.isEmpty()) {
            // Columns 0 to 4 show their fields as they are, column 5 as a whole number, and column
            // 6 divided by ten with one decimal: a field worth 125 shows as "  12.5".
            if (column < 5)
                text = field(column);
            else if (column == 5)
                text = QString::number(TextToInt(field(5)));
            else
                text = FrameLabels::Formatted("%6.1f", NotifyNumber(field(6)) / 10.0);
        }
        item(aRow, column)->setText(text);
    }
}

void TNextLotsTable::Mark(const std::array<bool, NextLotCount>& aMarked)
{
    for (int row = 0; row < NextLotCount; ++row) {
        // Marked rows get a blue background; an empty value restores the default one.
        const bool marked = aMarked[static_cast<std::size_t>(row)];
        for (int column = 0; column < Columns; ++column)
            item(row, column)->setData(Qt::BackgroundRole, marked ? QVariant(QColor(0, 90, 160)) : QVariant());
    }
}
