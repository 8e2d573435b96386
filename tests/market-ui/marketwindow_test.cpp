/*
 * Drives the market window against a real market file filled by the fixture. Each test records
 * sales, builds the window on a fixed day and works its date pickers, auction list and select
 * button. It then reads the table model, chart series, status label and export text. Today is set
 * before FormShow so that the opening range is the fixed day and not the clock's.
 * MarketWindowFaults records no sales, so each of its cases lays down a missing, damaged or odd
 * file before building its own window.
 */
#include "marketuifixture.h"
#include "marketwindow.h"
#include "quaystyle.h"

#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QLineSeries>
#include <QScatterSeries>

#include <vector>

namespace {

// A fixed day, so that results do not depend on when the tests run.
const QDate Day(2026, 3, 10);

QDateTime At(const QDate& aDay, int aHour, int aMinute)
{
    return QDateTime(aDay, QTime(aHour, aMinute));
}

// Two auctions, two kinds of fish, one own purchase, a sale the day before and a species name with
// a Windows-1252 letter.
class MarketWindow : public MarketFileTest
{
protected:
    // Applies the application style, records the six sales and builds an English window. Today is
    // set before FormShow so the first selection covers Day.
    void SetUp() override
    {
        QuayStyle::Apply(*qApp);
        // Day's Sardinha has three sales, at 2.50 for 20 kg, 3.10 for 10 kg (own) and 2.80 for 30
        // kg, with 1 + 1 + 2 = 4 boxes. The sale on the day before stays out of the opening
        // groups.
        Record({
            Sale(At(Day, 8, 0), "MATOSINHOS", "Sardinha", "3", "A", 250, 200, 1),
            Sale(At(Day, 9, 0), "MATOSINHOS", "Sardinha", "3", "A", 310, 100, 1, true),
            Sale(At(Day, 10, 0), "PENICHE", "Sardinha", "3", "A", 280, 300, 2),
            Sale(At(Day, 8, 30), "MATOSINHOS", "Carapau", "2", "E", 150, 150, 1),
            Sale(At(Day, 11, 15), "PENICHE", "Pe\xe7" "a", "1", "B", 1005, 25, 1, true),
            Sale(At(Day.addDays(-1), 9, 0), "MATOSINHOS", "Sardinha", "3", "A", 400, 100, 1),
        });
        window = std::make_unique<TfrmMarket>(MarketFile(), LanguageIndex::English);
        window->Today = Day;
        window->FormShow();
    }

    // Reads every column of one table row as displayed text.
    QStringList Row(int aRow) const
    {
        QStringList texts;
        for (int column = 0; column < MarketColumn::Count; ++column)
            texts << window->Groups->index(aRow, column).data().toString();
        return texts;
    }

    // Returns the first row whose species column matches, or -1 when none does, so tests need not
    // rely on the sort order.
    int RowOf(const char* aSpecies) const
    {
        for (int row = 0; row < window->Groups->rowCount(); ++row)
            if (Row(row).constFirst() == QLatin1String(aSpecies))
                return row;
        return -1;
    }

    static QList<QPointF> Points(const QXYSeries* aSeries) { return aSeries->points(); }
    // Chart x values are milliseconds since the epoch, so expected points are built the same way
    // from a time and a price a kilo.
    static QPointF Point(const QDateTime& aTime, double aPrice)
    {
        return {static_cast<qreal>(aTime.toMSecsSinceEpoch()), aPrice};
    }

    // Owned by the fixture and destroyed after each test.
    std::unique_ptr<TfrmMarket> window;
};

TEST_F(MarketWindow, OpensOnTodayWithEveryAuctionAndTheDaysGroups)
{
    EXPECT_EQ(window->DteFrom->date(), Day);
    EXPECT_EQ(window->DteTil->date(), Day);
    QStringList auctions;
    for (int index = 0; index < window->CmbAuction->count(); ++index)
        auctions << window->CmbAuction->itemText(index);
    EXPECT_EQ(auctions, QStringList({"--ALL--", "MATOSINHOS", "PENICHE"}));
    EXPECT_EQ(window->CmbAuction->currentIndex(), 0);

    // Sorted by species; the average is weighted by weight: (2.50x20 + 3.10x10 + 2.80x30) / 60 = 2.75.
    ASSERT_EQ(window->Groups->rowCount(), 3);
    // Carapau has 150 tenths, which shows as 15.00 kg, at 150, which shows as 1.50. It has no own
    // purchase, so the own columns read 0 and 0.00.
    EXPECT_EQ(Row(0), QStringList({"Carapau", "2", "E", "1", "1", "15.00", "1.50", "1.50", "1.50", "0", "0.00"}));
    EXPECT_EQ(Row(1), QStringList({"Pe\u00e7a", "1", "B", "1", "1", "2.50", "10.05", "10.05", "10.05", "1", "2.50"}));
    // Boxes are 1 + 1 + 2 = 4 and the weight is 600 tenths = 60.00 kg. The 9:00 own purchase gives
    // 1 own box and 10.00 own kg.
    EXPECT_EQ(Row(2), QStringList({"Sardinha", "3", "A", "3", "4", "60.00", "2.50", "2.75", "3.10", "1", "10.00"}));
    EXPECT_TRUE(window->lblStatus->text().isEmpty());
    // The first row's chart shows from the start.
    EXPECT_EQ(window->TblGroups->currentIndex().row(), 0);
    // The selected first row is Carapau, whose single sale is at 8:30 for 1.50.
    EXPECT_EQ(Points(window->Chart->Sales()), QList<QPointF>({Point(At(Day, 8, 30), 1.5)}));
}

TEST_F(MarketWindow, TheChosenDaysAndAuctionDecideTheGroups)
{
    struct Case
    {
        const char* Name;
        QDate From;
        QDate To;
        int Auction; // index in the list: 0 every auction, 1 MATOSINHOS, 2 PENICHE
        // Sardinha's sales, lowest, average, highest; empty when it has no row
        QStringList Sardinha;
        int Rows;
    };
    // With one auction, MATOSINHOS has Sardinha at 2.50 for 20 kg and 3.10 for 10 kg: (50 + 31) /
    // 30 = 2.70. Together with Carapau that makes two rows. PENICHE likewise has Sardinha plus one
    // other fish.
    const std::vector<Case> cases = {
        {"one auction", Day, Day, 1, {"2", "2.50", "2.70", "3.10"}, 2},
        {"the other auction", Day, Day, 2, {"1", "2.80", "2.80", "2.80"}, 2},
        // (2.50x20 + 3.10x10 + 4.00x10) / 40 = 3.025, rounded up to the cent
        {"two days, one auction", Day.addDays(-1), Day, 1, {"3", "2.50", "3.03", "4.00"}, 2},
        {"only the day before", Day.addDays(-1), Day.addDays(-1), 0, {"1", "4.00", "4.00", "4.00"}, 1},
        {"a day without sales", Day.addDays(1), Day.addDays(1), 0, {}, 0},
        {"dates the wrong way round", Day, Day.addDays(-1), 0, {}, 0},
    };
    // All cases run on the same window, one after the other, each through a fresh click of the
    // select button.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        window->DteFrom->setDate(test.From);
        window->DteTil->setDate(test.To);
        window->CmbAuction->setCurrentIndex(test.Auction);
        window->PnlSelect->click();
        EXPECT_EQ(window->Groups->rowCount(), test.Rows);
        const int row = RowOf("Sardinha");
        // Cases without Sardinha expect no such row and skip the column check.
        if (test.Sardinha.isEmpty()) {
            EXPECT_EQ(row, -1);
            continue;
        }
        ASSERT_GE(row, 0);
        const QStringList texts = Row(row);
        // Only the sales count and the three prices are compared.
        EXPECT_EQ(QStringList({texts[MarketColumn::Sales], texts[MarketColumn::Lowest], texts[MarketColumn::Average],
                               texts[MarketColumn::Highest]}),
                  test.Sardinha);
    }
    // The reversed dates are said, not silently shown as an empty market.
    EXPECT_FALSE(window->lblStatus->text().isEmpty());
}

TEST_F(MarketWindow, ANewSelectionOffersNewAuctionsAndKeepsTheChosenOne)
{
    // PENICHE is chosen before AVEIRO appears. AVEIRO sorts ahead of it, so after the reload
    // PENICHE moves from index 2 to index 3 and must be kept by its name.
    window->CmbAuction->setCurrentIndex(2); // PENICHE
    // Recorded through a separate store while the window stays open.
    Record({Sale(At(Day, 12, 0), "AVEIRO", "Sardinha", "3", "A", 300, 100, 1)});
    window->PnlSelect->click();
    QStringList auctions;
    for (int index = 0; index < window->CmbAuction->count(); ++index)
        auctions << window->CmbAuction->itemText(index);
    EXPECT_EQ(auctions, QStringList({"--ALL--", "AVEIRO", "MATOSINHOS", "PENICHE"}));
    EXPECT_EQ(window->CmbAuction->currentText(), "PENICHE");
    EXPECT_EQ(window->Groups->rowCount(), 2); // Peniche's Sardinha and the other fish
}

TEST_F(MarketWindow, ARowsChartShowsEveryPriceOverTheDayAndMarksOwnPurchases)
{
    const int row = RowOf("Sardinha");
    ASSERT_GE(row, 0);
    // Making Sardinha the current row is what fills the chart.
    window->TblGroups->setCurrentIndex(window->Groups->index(row, 0));

    // Other buyers' sales go to Sales and the 9:00 own purchase goes to OwnSales, with each price
    // read as cents a kilo.
    EXPECT_EQ(Points(window->Chart->Sales()), QList<QPointF>({Point(At(Day, 8, 0), 2.5), Point(At(Day, 10, 0), 2.8)}));
    EXPECT_EQ(Points(window->Chart->OwnSales()), QList<QPointF>({Point(At(Day, 9, 0), 3.1)}));
    // The line joins all three in time order.
    EXPECT_EQ(Points(window->Chart->Trend()), QList<QPointF>({Point(At(Day, 8, 0), 2.5), Point(At(Day, 9, 0), 3.1),
                                                             Point(At(Day, 10, 0), 2.8)}));
    // The chart title begins with the row's species.
    EXPECT_TRUE(window->Chart->chart()->title().startsWith("Sardinha"));

    // A new selection keeps the chosen row and draws it for the new range.
    window->DteFrom->setDate(Day.addDays(-1));
    // Adding the day before brings in its 4.00 Sardinha sale, so the trend grows from three points
    // to four.
    window->PnlSelect->click();
    // The current row is looked up in the model's groups and still holds Sardinha.
    EXPECT_EQ(window->Groups->Groups()[window->TblGroups->currentIndex().row()].Key.Species, "Sardinha");
    EXPECT_EQ(window->Chart->Trend()->count(), 4);

    // A day without the row clears the chart.
    window->DteFrom->setDate(Day.addDays(1));
    window->DteTil->setDate(Day.addDays(1));
    window->PnlSelect->click();
    EXPECT_EQ(window->Chart->Trend()->count(), 0);
    EXPECT_EQ(window->Chart->OwnSales()->count(), 0);
}

TEST_F(MarketWindow, ExportsTheTableByteForByte)
{
    // Every field ends with a semicolon, the last one too, and every line ends in CR LF. The
    // species bytes are the same as those recorded.
    const QByteArray expected = "SPECIES;SIZE;QUALITY;SALES;BOXES;KG;LOWEST/KG;AVERAGE/KG;HIGHEST/KG;OWN BOXES;OWN KG;\r\n"
                                "Carapau;2;E;1;1;15.00;1.50;1.50;1.50;0;0.00;\r\n"
                                "Pe\xe7" "a;1;B;1;1;2.50;10.05;10.05;10.05;1;2.50;\r\n"
                                "Sardinha;3;A;3;4;60.00;2.50;2.75;3.10;1;10.00;\r\n";
    EXPECT_EQ(window->ExportText(), expected);

    const QString path = mFolder.filePath("export.csv");
    // An existing file at the target path, so the test can see the export replace it rather than
    // add to it or leave part of it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer export that must be replaced entirely\r\n");
    old.close();
    window->ExportTo(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
    // Nothing of the temporary file is left beside it.
    EXPECT_EQ(QDir(mFolder.path()).entryList({"export*"}, QDir::Files), QStringList({"export.csv"}));
}

TEST_F(MarketWindow, EveryHeadingFitsItsColumnInEveryLanguage)
{
    QHeaderView* header = window->TblGroups->horizontalHeader();
    for (const int language : {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese}) {
        window->SetLanguage(language);
        // Shown so that the header has laid-out section sizes to compare against.
        window->show();
        for (int column = 0; column < MarketColumn::Count; ++column) {
            // A failure message names the language and the heading.
            const QString heading = window->Groups->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            // The width the style needs for the heading's text in its font, with its padding.
            EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column))
                << language << " " << heading.toStdString();
        }
    }
}

TEST_F(MarketWindow, SpeaksTheBuyersLanguage)
{
    window->SetLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(window->Groups->headerData(MarketColumn::Average, Qt::Horizontal, Qt::DisplayRole).toString(),
              "GEMIDDELD/KG");
    EXPECT_EQ(window->PnlExport->text(), "EXPORTEER");
    // The "all" entry follows the language and stays chosen.
    EXPECT_EQ(window->CmbAuction->itemText(0), "--ALLE--");
    EXPECT_EQ(window->CmbAuction->currentIndex(), 0);
    window->SetLanguage(LanguageIndex::Portuguese);
    EXPECT_EQ(window->CmbAuction->itemText(0), "--TODOS--");
    EXPECT_EQ(window->Groups->headerData(MarketColumn::Species, Qt::Horizontal, Qt::DisplayRole).toString(),
              "ESP\u00c9CIE");
    // The export carries the Portuguese headings as well.
    EXPECT_TRUE(window->ExportText().startsWith("ESP\xc9" "CIE;TAMANHO;"));
}

TEST_F(MarketWindow, TheSaveDialogAsksInTheBuyersLanguage)
{
    struct TCase
    {
        int Language;
        const char* Title;
        const char* Filter;
    };
    const TCase cases[] = {
        {LanguageIndex::Dutch, "Markt opslaan", "CSV-bestand (*.csv)"},
        {LanguageIndex::English, "Save Market", "CSV file (*.csv)"},
        {LanguageIndex::Portuguese, "Guardar mercado", "Ficheiro CSV (*.csv)"},
    };
    for (const TCase& c : cases) {
        window->SetLanguage(c.Language);
        QString title;
        QStringList filters;
        // The dialog is modal: read it once it is up, then cancel it.
        QTimer poll;
        // PnlExportClick blocks inside the modal dialog's event loop. This 10 ms timer fires
        // inside that loop and reads the dialog once it has become the active modal widget.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            // Cancelling closes the dialog, so PnlExportClick returns.
            dialog->reject();
        });
        poll.start(10);
        window->PnlExportClick();
        // Stopped so that the next case starts with a fresh timer and fresh results.
        poll.stop();
        EXPECT_EQ(title, QString::fromUtf8(c.Title));
        EXPECT_EQ(filters, QStringList{QString::fromUtf8(c.Filter)});
    }
}

// No sales are recorded, so each case decides for itself what lies at the file's path.
class MarketWindowFaults : public MarketFileTest
{
};

TEST_F(MarketWindowFaults, AMissingOrDamagedFileIsSaidAndLeftAsItIs)
{
    struct Case
    {
        const char* Name;
        QByteArray Contents; // empty: no file
        const char* Status;
    };
    const std::vector<Case> cases = {
        {"no file yet", {}, "No sales recorded yet."},
        {"damaged", QByteArray("this is no database, only some words\n").repeated(200), "The market history cannot be read."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // Clears whatever the previous case left.
        QFile::remove(MarketFile());
        // Empty contents stand for "no file", so nothing is written.
        if (!test.Contents.isEmpty()) {
            QFile file(MarketFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.Contents);
        }
        // A new window for each case, built on the file as the case left it.
        TfrmMarket window(MarketFile(), LanguageIndex::English);
        window.Today = Day;
        window.FormShow();
        EXPECT_EQ(window.Groups->rowCount(), 0);
        EXPECT_TRUE(window.lblStatus->text().startsWith(QLatin1String(test.Status))) << window.lblStatus->text().toStdString();
        // Only the "all" entry is offered.
        EXPECT_EQ(window.CmbAuction->count(), 1);
        // Only the recorder moves a damaged file aside; the window never changes it.
        QFile after(MarketFile());
        if (test.Contents.isEmpty()) {
            EXPECT_FALSE(after.exists());
        } else {
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), test.Contents);
        }
    }
}

TEST_F(MarketWindowFaults, TextsFromTheWireAreShownAsTyped)
{
    // Markup in the auction, species and size, just as it might arrive from the auction.
    Record({Sale(At(Day, 8, 0), "<i>HALL</i>", "<b>Raia</b>", "<u>1</u>", "A", 500, 100, 1)});
    TfrmMarket window(MarketFile(), LanguageIndex::English);
    window.Today = Day;
    window.FormShow();
    ASSERT_EQ(window.Groups->rowCount(), 1);
    // The table cell holds the raw text, tags included.
    EXPECT_EQ(window.Groups->index(0, MarketColumn::Species).data().toString(), "<b>Raia</b>");
    EXPECT_EQ(window.CmbAuction->itemText(1), "<i>HALL</i>");
    window.TblGroups->setCurrentIndex(window.Groups->index(0, 0));
    // The chart's title is rich text: the tags arrive escaped, so they are shown, not obeyed.
    EXPECT_TRUE(window.Chart->chart()->title().startsWith("&lt;b&gt;Raia&lt;/b&gt;"))
        << window.Chart->chart()->title().toStdString();
}

} // namespace
