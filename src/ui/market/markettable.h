// The market table: one row per species, size and quality with what it fetched over the chosen
// days, as the window shows it and as the CSV export writes it. No widgets here, so the rows and
// the export are tested on their own.
#pragma once

#include "marketstore.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace MarketColumn {
inline constexpr int Species = 0;
inline constexpr int Size = 1;
inline constexpr int Quality = 2;
inline constexpr int Sales = 3;
inline constexpr int Boxes = 4;
inline constexpr int Kilograms = 5;
inline constexpr int Lowest = 6;
inline constexpr int Average = 7;
inline constexpr int Highest = 8;
inline constexpr int OwnBoxes = 9;
inline constexpr int OwnKilograms = 10;
inline constexpr int Count = 11;
} // namespace MarketColumn

// Hundredths as "%.2f" with '.' whatever the locale: exact, since the store counts in whole
// hundredths and tenths.
QString FormatHundredths(qint64 aHundredths);
inline QString FormatTenths(qint64 aTenths) { return FormatHundredths(aTenths * 10); }

// The texts of one group, column by column; wire texts decoded from Windows-1252.
QStringList MarketRowTexts(const TMarketGroup& aGroup);

// The export: a heading line, then one line per group; every cell trimmed and followed by ';',
// lines ending in CR LF, in Windows-1252 (characters it lacks become '?').
QByteArray MarketExportText(const QStringList& aHeadings, const QList<TMarketGroup>& aGroups);

class TMarketTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TMarketTableModel(QObject* aParent = nullptr);

    // Sorted by species, size and quality, so the table reads the same on every load.
    void SetGroups(QList<TMarketGroup> aGroups);
    const QList<TMarketGroup>& Groups() const { return mGroups; }
    void SetHeadings(const QStringList& aHeadings);
    const QStringList& Headings() const { return mHeadings; }

    int rowCount(const QModelIndex& aParent = {}) const override;
    int columnCount(const QModelIndex& aParent = {}) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
    QList<TMarketGroup> mGroups;
    QList<QStringList> mTexts;
    QStringList mHeadings;
};
