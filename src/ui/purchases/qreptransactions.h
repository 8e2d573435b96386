// The printed purchase history: the report's data (ten text fields per record, each cut to its
// length) and the A4 page it paints, positions in millimetres, in a print preview from which the
// buyer prints or saves a PDF. The object is never shown itself.
#pragma once

#include "purchaserows.h"
#include "clockcommon.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>

class QPrinter;
class QWidget;

// The fields of one record, in the table's order.
namespace ReportField {
inline constexpr int Lot = 0;
inline constexpr int Boat = 1;
inline constexpr int Species = 2;
inline constexpr int Size = 3;
inline constexpr int Presentation = 4;
inline constexpr int Quality = 5;
inline constexpr int Boxes = 6;
inline constexpr int Weight = 7;
inline constexpr int KiloPrice = 8;
inline constexpr int TotalPrice = 9;
inline constexpr int Count = 10;
} // namespace ReportField

struct TReportFieldDef
{
    const char* Name;
    int MaxLength;
};
inline constexpr std::array<TReportFieldDef, ReportField::Count> ReportFields = {{
    {"LOT", 10},
    {"BOAT", 50},
    {"SPECIES", 50},
    {"SIZE", 20},
    {"PRESENTATION", 20},
    {"QUALITY", 20},
    {"BOXES", 4},
    {"WEIGHT", 20},
    {"KILOPRICE", 10},
    {"TOTALPRICE", 20},
}};

using TReportRecord = std::array<QString, ReportField::Count>;

class TFrmQRepTransactions final : public QObject
{
    Q_OBJECT

public:
    explicit TFrmQRepTransactions(int aLanguage = LanguageIndex::Portuguese, QObject* aParent = nullptr);

    // MemTransactions: the records in print order. Texts longer than their field are cut.
    const QList<TReportRecord>& MemTransactions() const { return mRecords; }
    void AppendRecord(TReportRecord aRecord);
    // A row of the purchase list, each cell trimmed.
    void AppendRow(const TPurchaseRow& aRow);

    // Paints every page on aPrinter (A4 portrait, 10 mm margins, set here). An empty table still
    // gives one page with the column headings.
    void Print(QPrinter& aPrinter) const;
    // Records on each page, for a table of aRecordCount records; one page at least.
    static QList<int> PageRecordCounts(int aRecordCount);

    // The print preview, modal; the buyer prints or saves a PDF from there.
    void Preview(QWidget* aParent);

private:
    int mLanguage;
    QList<TReportRecord> mRecords;
};
