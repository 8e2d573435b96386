// The printed report: its data, its pages, and the PDF it prints, read back with poppler.
#include "hostiletext.h"
#include "purchasestestsupport.h"
#include "qreptransactions.h"

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fills the seven fields besides lot, boat and species with fixed texts, in the order
// TReportRecord takes them.
TReportRecord Record(const QString& aLot, const QString& aBoat, const QString& aSpecies)
{
    return {aLot, aBoat, aSpecies, QStringLiteral("T2"), QStringLiteral("FILETE"), QStringLiteral("E"),
            QStringLiteral("12"), QStringLiteral("240.00"), QStringLiteral("1.25"), QStringLiteral("300.00")};
}

class ReportTest : public testing::Test
{
protected:
    // Skipping in SetUp marks every ReportTest as skipped when any of the three tools is missing.
    // The ReportData tests need no tools and still run.
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid());
        if (!HasPopplerTools())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) are not installed";
    }

    // Prints aReport to a PDF and answers its path.
    QString PrintPdf(const TFrmQRepTransactions& aReport, const QString& aName) const
    {
        // The PDF lives in the fixture's temporary folder and goes away with it.
        const QString path = mFolder.filePath(aName);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        aReport.Print(printer);
        return path;
    }

    static QString PdfText(const QString& aPdf)
    {
        bool ok = false;
        // -layout keeps the printed columns apart and "-" sends the text to standard output, which
        // RunTool returns. Pages come out separated by form feeds, which a later test splits on.
        const QByteArray text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), aPdf, QStringLiteral("-")}, &ok);
        EXPECT_TRUE(ok);
        return QString::fromUtf8(text);
    }

    static QString PdfInfo(const QString& aPdf)
    {
        bool ok = false;
        const QByteArray text = RunTool(QStringLiteral("pdfinfo"), {aPdf}, &ok);
        EXPECT_TRUE(ok);
        return QString::fromUtf8(text);
    }

    QTemporaryDir mFolder;
};

// AppendRow trims each cell and cuts it to its field's length. " REF-0123456789 " becomes the ten
// characters "REF-012345", "123456" in boxes becomes "1234", and "   1.25" loses its padding.
TEST(ReportData, TextsAreTrimmedAndCutToTheirFieldLengths)
{
    TFrmQRepTransactions report;
    TPurchaseRow row = {QStringLiteral(" REF-0123456789 "), QStringLiteral("MARIA"), QStringLiteral("SARDINHA"),
                        QStringLiteral("T2"),  QStringLiteral("E"),       QStringLiteral("INTEIRO"),
                        QStringLiteral("123456"), QStringLiteral(" 200.00"), QStringLiteral("   1.25"),
                        QStringLiteral(" 250.00")};
    report.AppendRow(row);
    const TReportRecord& record = report.MemTransactions().constFirst();
    EXPECT_EQ(record[ReportField::Lot], QStringLiteral("REF-012345"));
    EXPECT_EQ(record[ReportField::Boxes], QStringLiteral("1234"));
    EXPECT_EQ(record[ReportField::Quality], QStringLiteral("E"));
    EXPECT_EQ(record[ReportField::Presentation], QStringLiteral("INTEIRO"));
    EXPECT_EQ(record[ReportField::KiloPrice], QStringLiteral("1.25"));
}

// The first page holds 47 records and each later page 50; an empty list still gives one page with
// none. So 97 is 47 + 50, and 98 opens a third page holding 1.
TEST(ReportData, PagesHoldWhatFitsBetweenTheirBands)
{
    const std::vector<std::pair<int, QList<int>>> cases = {
        {0, {0}}, {47, {47}}, {48, {47, 1}}, {97, {47, 50}}, {98, {47, 50, 1}}};
    for (const auto& [records, pages] : cases)
        EXPECT_EQ(TFrmQRepTransactions::PageRecordCounts(records), pages) << records;
}

// Seven records fit one A4 page. The test then checks headings and cells in the text, the cut of a
// wrapped vessel, and ink in a rendered image.
TEST_F(ReportTest, PrintsHeadingsAndRowsToPdfAndPageOneRendersToPng)
{
    TFrmQRepTransactions report;
    const std::vector<std::array<const char*, 3>> purchases = {
        {"401", "MARIA", "SARDINHA"},        {"402", "AURORA", "CAVALA"},   {"403", "ESTRELA", "CARAPAU"},
        {"404", "SÃO JOÃO", "POLVO"},        {"405", "MARIA", "PESCADA"},   {"406", "AURORA", "SARDINHA"},
        {"407", "SANTA MARIA DA GRAÇA", "BIQUEIRÃO"},
    };
    for (const auto& [lot, boat, species] : purchases)
        report.AppendRecord(Record(QString::fromUtf8(lot), QString::fromUtf8(boat), QString::fromUtf8(species)));

    const QString pdf = PrintPdf(report, QStringLiteral("report.pdf"));
    const QString info = PdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    const QString text = PdfText(pdf);
    for (const char* heading : {"LOTA", "BARCO", "ESPÉCIE", "APRES", "CAIXAS", "KG", "PREÇO/KG", "PREÇO TOTAL"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    for (const char* cell : {"401", "SARDINHA", "SÃO JOÃO", "CARAPAU", "FILETE", "240.00", "300.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell;
    // A vessel too wide for its 20.1 mm wraps; the line that does not fit the field's height is
    // not printed.
    EXPECT_TRUE(text.contains(QStringLiteral("SANTA"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("GRAÇA"))) << text.toStdString();

    bool ok = false;
    // Renders only page one at 100 dpi into one file named by the prefix plus ".png", the name
    // read just below.
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
             mFolder.filePath(QStringLiteral("page1"))},
            &ok);
    ASSERT_TRUE(ok);
    const QImage page(mFolder.filePath(QStringLiteral("page1.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 827, 2); // 210 mm at 100 dpi
    // Ink in the heading band, 10 mm + 15.6 mm + 14.8 mm from the top, left of the margin's 10 mm.
    bool ink = false;
    // At 100 dpi, 40.4 mm is 40.4 / 25.4 × 100 ≈ 159 px, so rows 159 to 174 and columns 39 to 79
    // frame the first heading. Any pixel with gray below 128 counts as ink and ends both loops.
    for (int y = 159; y < 175 && !ink; ++y)
        for (int x = 39; x < 80 && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink) << "no heading where LOTA belongs";

    // The developer's copy of the page for the documentation, only when asked for.
    const QString keep = qEnvironmentVariable("QUAY_REPORT_PNG");
    // The old file is removed first because QFile::copy does not overwrite an existing file.
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        EXPECT_TRUE(QFile::copy(mFolder.filePath(QStringLiteral("page1.png")), keep));
    }
}

// A report with no records still prints one page, whose only text line is the Portuguese heading
// row.
TEST_F(ReportTest, AnEmptyListPrintsOnePageOfHeadingsWithoutRows)
{
    const QString pdf = PrintPdf(TFrmQRepTransactions(), QStringLiteral("empty.pdf"));
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QStringList lines = PdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList printed;
    // Lines holding only spaces or a form feed are dropped and the rest collapsed to single
    // spaces, so pdftotext's column spacing does not matter.
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty() && line.trimmed() != QStringLiteral("\f"))
            printed.append(line.simplified());
    EXPECT_EQ(printed, QStringList{QString::fromUtf8("LOTA BARCO ESPÉCIE T F APRES CAIXAS KG PREÇO/KG PREÇO TOTAL")});
}

TEST_F(ReportTest, RowsBeyondThePageContinueUnderTheHeadingsOfTheNextPage)
{
    // In English, 48 records are one more than the first page's 47, so L48 must open page two
    // under repeated headings, such as TOTAL PRICE.
    TFrmQRepTransactions report(LanguageIndex::English);
    for (int i = 1; i <= 48; ++i)
        report.AppendRecord(Record(QStringLiteral("L%1").arg(i), QStringLiteral("MARIA"), QStringLiteral("SARDINHA")));
    const QString pdf = PrintPdf(report, QStringLiteral("two.pdf"));
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    // pdftotext ends each page with a form feed, so this gives one text per page.
    const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("L47")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("L48")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("TOTAL PRICE")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("L48")));
}

} // namespace

namespace {

// Each hostile text goes into both boat and species of a lot 9 record; the printed text must show
// the markup's characters as they are.
TEST_F(ReportTest, MarkupInTheFieldsPrintsAsTheCharactersItIs)
{
    TFrmQRepTransactions report;
    for (const QString& text : HostileTexts())
        report.AppendRecord(Record(QStringLiteral("9"), text, text));
    const QString printed = PdfText(PrintPdf(report, QStringLiteral("markup.pdf")));
    // Wrapped into narrow fields, so only the start of each shows on one line.
    for (const char* start : {"<table><tr>", "<img", "<a", "<b>BOLD"})
        EXPECT_TRUE(printed.contains(QLatin1String(start))) << start << "\n" << printed.left(2000).toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("LOGO\n"))) << "an image was not taken for a picture";
}

} // namespace
