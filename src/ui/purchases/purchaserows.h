// The ten-column purchase list that the purchases frame, the history window, the CSV export and
// the printed report share: the texts a buyer reads, made from the twelve fields of a purchase
// line. No widgets here, so the rules are tested and measured on their own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <deque>
#include <optional>

namespace PurchaseColumn {
inline constexpr int Clock = 0; // the clock number in the frame, the transaction reference in the history
inline constexpr int Vessel = 1;
inline constexpr int Specie = 2;
inline constexpr int Size = 3;
inline constexpr int Quality = 4;
inline constexpr int Presentation = 5;
inline constexpr int Boxes = 6;
inline constexpr int TotalWeight = 7;
inline constexpr int PricePerBox = 8; // the price per kilogram
inline constexpr int TotalPrice = 9;
inline constexpr int Count = 10;
} // namespace PurchaseColumn

using TPurchaseRow = std::array<QString, PurchaseColumn::Count>;
using TPurchaseRows = std::deque<TPurchaseRow>;

// The twelve fields of one line, as views into it; missing fields are empty.
inline constexpr int PurchaseLineFieldCount = 12;
using TPurchaseFields = std::array<QByteArrayView, PurchaseLineFieldCount>;
TPurchaseFields SplitPurchaseFields(QByteArrayView aLine, char aSeparator);

// A price or weight field: '.' is the decimal separator whatever the system's setting, and a text
// that is no number counts as 0.
double PurchaseNumber(QByteArrayView aText);
// Whether the price and weight are numbers as the engine writes them (ParsePurchaseNumber). A
// line that fails is left out of every list: "1e308" must not become an amount on the screen.
bool PurchaseRowReadable(const TPurchaseFields& aFields);

// "%7.2f": at least seven characters, blanks in front, two decimals, '.' always. The value is
// rounded to the nearest cent, halves away from zero, as a buyer reads the decimal texts: 1.005 is
// stored a hair below 1.005 and plain printf would show 1.00.
QString FormatPurchaseAmount(double aValue);

// Decodes texts that repeat from line to line (vessels, species, sizes) once and shares them, so
// that a long history costs one string per distinct text rather than one per cell. The views
// must stay valid while the cache is used.
class TPurchaseTextCache
{
public:
    QString Text(QByteArrayView aText);

private:
    QHash<QByteArrayView, QString> mTexts;
};

// The row of a purchase line: column 0 holds field aFirstField (0-based: the clock number in the
// frame, the reference in the history), price P = field 4 / 100, weight W = field 12 / 10 and
// total T = W x P in the patterns above; the other cells are the texts in Windows-1252.
TPurchaseRow MakePurchaseRow(const TPurchaseFields& aFields, int aFirstField);
TPurchaseRow MakePurchaseRow(const TPurchaseFields& aFields, int aFirstField, TPurchaseTextCache& aCache);

// A purchase time as the number yyyyMMddHHmmss, for range checks without building date objects:
// loading a long history must stay quick. Takes every form the engine reads back; nullopt when
// the text is no date.
std::optional<qint64> PurchaseTimeKey(QByteArrayView aText);
qint64 PurchaseTimeKey(QDate aDate, int aHour, int aMinute, int aSecond);

// The CSV export: one line per row, every cell trimmed and followed by ';', lines ending in CR LF,
// in Windows-1252. No heading line.
QByteArray PurchaseExportText(const TPurchaseRows& aRows);

// Texts between the screen and the files; characters that Windows-1252 lacks become '?'.
QString DecodeWindows1252(QByteArrayView aText);
QByteArray EncodeWindows1252(const QString& aText);
