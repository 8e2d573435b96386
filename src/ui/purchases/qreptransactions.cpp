/*
 * Builds and paints the printed purchase report. Rows of the list become records that are trimmed
 * and cut to each field's MaxLength. PageRecordCounts splits them into pages from the band
 * heights, and Print paints the translated headings and then the detail fields page by page,
 * converting each position from tenths of a millimetre to device dots. Preview opens a modal print
 * preview that calls Print whenever it needs its pages drawn.
 */
#include "qreptransactions.h"

#include "purchaseslanguage.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>

namespace {

constexpr char ReportContext[] = "TFrmQRepTransactions";

// The page in tenths of a millimetre, so that band arithmetic is exact.
constexpr int PageHeight = 2970;
constexpr int Margin = 100;
constexpr int TitleBandHeight = 156;   // first page only, empty
constexpr int ColumnHeaderHeight = 220; // every page
constexpr int HeadingTop = 148;         // of the labels, inside the column header band
constexpr int DetailHeight = 48;
constexpr int FieldHeight = 45;
constexpr int PageFooterHeight = 106; // empty, its room kept on every page
// 2970 less 10 mm at the top and bottom, the margins SetUpPage gives: 2770 tenths of printable
// height.
constexpr int BodyHeight = PageHeight - 2 * Margin;

struct THeading
{
    const char* Text;
    int Left;
};
// Left edges are in tenths of a millimetre from the printable area's left edge. The texts are
// marked for translation and translated at print time with ReportContext.
constexpr std::array<THeading, 10> Headings = {{
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "LOT"), 3},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "VESSEL"), 151},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "SPECIES"), 381},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "S"), 601},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "Q"), 720},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "PRES"), 905},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "BOXES"), 1101},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "KG"), 1347},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "PRICE/KG"), 1439},
    {QT_TRANSLATE_NOOP("TFrmQRepTransactions", "TOTAL PRICE"), 1651},
}};

struct TDetailField
{
    int Field;
    int Left;
    int Width;
    bool Right;
};
// Listed left to right as printed, which is not ReportField's order: Quality (field 5) prints at
// 720, before Presentation (field 4) at 905. Right-aligned fields are the four numbers.
constexpr std::array<TDetailField, ReportField::Count> DetailFields = {{
    {ReportField::Lot, 0, 106, false},
    {ReportField::Boat, 151, 201, false},
    {ReportField::Species, 381, 204, false},
    {ReportField::Size, 601, 93, false},
    {ReportField::Quality, 720, 138, false},
    {ReportField::Presentation, 905, 138, false},
    {ReportField::Boxes, 1087, 138, true},
    {ReportField::Weight, 1262, 138, true},
    {ReportField::KiloPrice, 1487, 138, true},
    {ReportField::TotalPrice, 1680, 206, true},
}};

int RecordsPerPage(bool aFirstPage)
{
    // First page: 2770 − 220 − 106 − 156 = 2288 tenths, which holds 47 records. Other pages: 2444
    // tenths, which holds 50.
    const int room = BodyHeight - ColumnHeaderHeight - PageFooterHeight - (aFirstPage ? TitleBandHeight : 0);
    return room / DetailHeight;
}

QFont ReportFont(bool aBold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.0);
    font.setBold(aBold);
    return font;
}

// Painter coordinates stay in device units: each position is converted on its own, because a
// scaled painter makes font sizes snap and drift.
class TPageGeometry
{
public:
    // Printer resolution is in dots per inch, and an inch is 254 tenths of a millimetre.
    explicit TPageGeometry(const QPrinter& aPrinter)
        : mDotsPerTenth(aPrinter.resolution() / 254.0)
    {
    }
    qreal operator()(int aTenths) const { return aTenths * mDotsPerTenth; }

private:
    qreal mDotsPerTenth;
};

// The text word-wrapped into the field; lines that do not fit the field's height are left out
// whole rather than printed cut in half.
void PaintField(QPainter& aPainter, const QRectF& aField, const QString& aText, bool aRight)
{
    if (aText.isEmpty())
        return;
    QTextLayout layout(aText, aPainter.font(), aPainter.device());
    QTextOption option(aRight ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    int fitting = 0;
    // Every line is laid out, but only those whose bottom still lies within the field count. The
    // 0.01 absorbs rounding in the summed heights. Heights only grow, so the fitting lines are
    // always the first ones.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(aField.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (height <= aField.height() + 0.01)
            ++fitting;
    }
    layout.endLayout();
    aPainter.save();
    // The clip keeps anything wider than the field, such as a right-aligned overflow, out of the
    // next column.
    aPainter.setClipRect(aField);
    for (int i = 0; i < fitting; ++i)
        layout.lineAt(i).draw(&aPainter, aField.topLeft());
    aPainter.restore();
}

void SetUpPage(QPrinter& aPrinter)
{
    // With fullPage false the painter's origin is the corner of the printable area inside the 10
    // mm margins, which the tenth-of-a-millimetre positions are measured from.
    aPrinter.setFullPage(false);
    aPrinter.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

} // namespace

TFrmQRepTransactions::TFrmQRepTransactions(int aLanguage, QObject* aParent)
    : QObject(aParent)
    , mLanguage(PurchasesLanguage::Normalised(aLanguage))
{
}

void TFrmQRepTransactions::AppendRecord(TReportRecord aRecord)
{
    for (int field = 0; field < ReportField::Count; ++field) {
        QString& text = aRecord[static_cast<std::size_t>(field)];
        // Cuts texts to the field's MaxLength; a shorter text is left as it is. Example: BOXES
        // allows 4, so "12345" becomes "1234".
        text.truncate(ReportFields[static_cast<std::size_t>(field)].MaxLength);
    }
    mRecords.append(std::move(aRecord));
}

void TFrmQRepTransactions::AppendRow(const TPurchaseRow& aRow)
{
    // Trimming removes the blanks in front of the amounts. The list's first column, the clock
    // number or the reference, becomes the report's LOT.
    const auto cell = [&aRow](int aColumn) { return aRow[static_cast<std::size_t>(aColumn)].trimmed(); };
    TReportRecord record;
    record[ReportField::Lot] = cell(PurchaseColumn::Clock);
    record[ReportField::Boat] = cell(PurchaseColumn::Vessel);
    record[ReportField::Species] = cell(PurchaseColumn::Specie);
    record[ReportField::Size] = cell(PurchaseColumn::Size);
    record[ReportField::Quality] = cell(PurchaseColumn::Quality);
    record[ReportField::Presentation] = cell(PurchaseColumn::Presentation);
    record[ReportField::Boxes] = cell(PurchaseColumn::Boxes);
    record[ReportField::Weight] = cell(PurchaseColumn::TotalWeight);
    record[ReportField::KiloPrice] = cell(PurchaseColumn::PricePerBox);
    record[ReportField::TotalPrice] = cell(PurchaseColumn::TotalPrice);
    AppendRecord(std::move(record));
}

QList<int> TFrmQRepTransactions::PageRecordCounts(int aRecordCount)
{
    QList<int> pages;
    int left = aRecordCount;
    // do-while, so an empty table still gives one page, {0}. Example: 100 records give 47, 50 and
    // 3.
    do {
        const int onPage = std::min(left, RecordsPerPage(pages.isEmpty()));
        pages.append(onPage);
        left -= onPage;
    } while (left > 0);
    return pages;
}

void TFrmQRepTransactions::Print(QPrinter& aPrinter) const
{
    // Set again here, because the printer passed in may not be the one that Preview set up.
    SetUpPage(aPrinter);
    QPainter painter;
    if (!painter.begin(&aPrinter))
        return; // the printer refused; the preview shows nothing
    const TPageGeometry mm(aPrinter);
    const QFont headingFont = ReportFont(true);
    const QFont detailFont = ReportFont(false);

    const QList<int> pages = PageRecordCounts(static_cast<int>(mRecords.size()));
    int record = 0;
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            aPrinter.newPage();
        // top counts tenths down from the printable area and starts again on each page. The empty
        // title band is only left free on the first page.
        int top = page == 0 ? TitleBandHeight : 0;

        painter.setFont(headingFont);
        for (const THeading& heading : Headings) {
            const QRectF place(mm(heading.Left), mm(top + HeadingTop), mm(BodyHeight), mm(ColumnHeaderHeight));
            painter.drawText(place, Qt::AlignLeft | Qt::AlignTop,
                             PurchasesLanguage::Text(mLanguage, ReportContext, heading.Text));
        }
        top += ColumnHeaderHeight;

        painter.setFont(detailFont);
        // record runs on across pages, so each page takes the next pages[page] records in print
        // order.
        for (int i = 0; i < pages[page]; ++i, ++record, top += DetailHeight) {
            const TReportRecord& values = mRecords[record];
            for (const TDetailField& field : DetailFields) {
                const QRectF place(mm(field.Left), mm(top), mm(field.Width), mm(FieldHeight));
                PaintField(painter, place, values[static_cast<std::size_t>(field.Field)], field.Right);
            }
        }
    }
    painter.end();
}

void TFrmQRepTransactions::Preview(QWidget* aParent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens so that the preview starts on A4 portrait.
    SetUpPage(printer);
    QPrintPreviewDialog dialog(&printer, aParent);
    dialog.resize(1000, 800);
    // The dialog sends paintRequested for every repaint, zoom or print. The lambda uses this,
    // which lives longer than the local, modal dialog.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* aPrinter) { Print(*aPrinter); });
    dialog.exec();
}
