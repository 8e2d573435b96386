/*
 * Turns market groups into display texts, a table model and a CSV export. MarketRowTexts formats
 * one group, column by column. SetGroups sorts the groups and builds every row's texts once,
 * inside a model reset, so data() only indexes into the cached texts. The export reuses
 * MarketRowTexts and the model's headings, so the file holds the same texts the table shows.
 * SetHeadings only replaces the header texts and signals the change; rows are untouched.
 */
#include "markettable.h"

#include "purchaserows.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

QString FormatHundredths(qint64 aHundredths)
{
    // The sign is handled apart from the digits, so a value between -1 and 0 keeps it: -5 gives
    // magnitude 5, then "0" + "." + "05", then "-0.05"; -1234 gives "-12.34".
    const bool negative = aHundredths < 0;
    // Through unsigned so that the smallest value does not overflow when negated.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(aHundredths) : static_cast<quint64>(aHundredths);
    QString text = QString::number(magnitude / 100) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QStringList MarketRowTexts(const TMarketGroup& aGroup)
{
    // The list starts with Count empty strings, and each column is assigned by its index below; a
    // column left unassigned would show empty.
    QStringList texts(MarketColumn::Count);
    texts[MarketColumn::Species] = DecodeWindows1252(aGroup.Key.Species);
    texts[MarketColumn::Size] = DecodeWindows1252(aGroup.Key.Size);
    texts[MarketColumn::Quality] = DecodeWindows1252(aGroup.Key.Quality);
    texts[MarketColumn::Sales] = QString::number(aGroup.Sales);
    texts[MarketColumn::Boxes] = QString::number(aGroup.Boxes);
    // Tenths go through FormatHundredths times ten: 125 tenths become 1250 hundredths, shown as
    // "12.50".
    texts[MarketColumn::Kilograms] = FormatTenths(aGroup.WeightTenths);
    texts[MarketColumn::Lowest] = FormatHundredths(aGroup.LowestPrice);
    texts[MarketColumn::Average] = FormatHundredths(aGroup.AveragePrice);
    texts[MarketColumn::Highest] = FormatHundredths(aGroup.HighestPrice);
    texts[MarketColumn::OwnBoxes] = QString::number(aGroup.OwnBoxes);
    texts[MarketColumn::OwnKilograms] = FormatTenths(aGroup.OwnWeightTenths);
    return texts;
}

QByteArray MarketExportText(const QStringList& aHeadings, const QList<TMarketGroup>& aGroups)
{
    QString text;
    // Each cell is trimmed and followed by ';', so every line, the heading line included, ends in
    // ';' before CR LF.
    const auto addLine = [&text](const QStringList& aCells) {
        for (const QString& cell : aCells) {
            text += cell.trimmed();
            text += QLatin1Char(';');
        }
        text += QLatin1String("\r\n");
    };
    addLine(aHeadings);
    for (const TMarketGroup& group : aGroups)
        addLine(MarketRowTexts(group));
    return EncodeWindows1252(text);
}

TMarketTableModel::TMarketTableModel(QObject* aParent)
    : QAbstractTableModel(aParent)
{
}

void TMarketTableModel::SetGroups(QList<TMarketGroup> aGroups)
{
    // Byte-wise comparison of species, then size, then quality; groups equal in all three have no
    // fixed order, since std::sort is not stable.
    std::sort(aGroups.begin(), aGroups.end(), [](const TMarketGroup& aLeft, const TMarketGroup& aRight) {
        return std::tie(aLeft.Key.Species, aLeft.Key.Size, aLeft.Key.Quality)
               < std::tie(aRight.Key.Species, aRight.Key.Size, aRight.Key.Quality);
    });
    // Groups and texts are replaced between begin and end of the reset, so no view reads rows
    // while the two lists differ in length.
    beginResetModel();
    mGroups = std::move(aGroups);
    mTexts.clear();
    mTexts.reserve(mGroups.size());
    for (const TMarketGroup& group : mGroups)
        mTexts.append(MarketRowTexts(group));
    endResetModel();
}

void TMarketTableModel::SetHeadings(const QStringList& aHeadings)
{
    mHeadings = aHeadings;
    // The columns are fixed at Count, so every heading section 0 to Count-1 is reported changed
    // and the view repaints them all.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TMarketTableModel::rowCount(const QModelIndex& aParent) const
{
    // mTexts always has one entry per group, as SetGroups builds them together.
    return aParent.isValid() ? 0 : static_cast<int>(mTexts.size());
}

int TMarketTableModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : MarketColumn::Count;
}

QVariant TMarketTableModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= mTexts.size())
        return {};
    if (aRole == Qt::DisplayRole)
        return mTexts[aIndex.row()][aIndex.column()];
    if (aRole == Qt::TextAlignmentRole) {
        // Species, size and quality (columns 0 to 2) are words and align left; every column from
        // Sales on is a number and aligns right.
        const bool text = aIndex.column() <= MarketColumn::Quality;
        return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
    }
    return {};
}

QVariant TMarketTableModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    // Only horizontal display headings are given; before SetHeadings is called the list is empty
    // and every section gets no text.
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole || aSection < 0 || aSection >= mHeadings.size())
        return {};
    return mHeadings[aSection];
}
