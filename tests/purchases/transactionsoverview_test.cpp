// The history window on real files: the default range, the choices, the filters, the CSV export
// byte for byte with the name and folder it is offered under and the word after it, damaged
// lines, and missing files.
#include "hostiletext.h"
#include "purchasestestsupport.h"
#include "qreptransactions.h"
#include "transactionsoverviewwindow.h"
#include "clockengine.h"
#include "exportdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The fixed day pins the default range, so FirstSecond (2024-05-31 00:00:00) and LastSecond
// (2024-06-30 23:59:59) are its first and last seconds, and a line one second outside either edge
// must not be listed.
const QDate Today(2024, 6, 30);
const QDateTime FirstSecond(Today.addDays(-30), QTime(0, 0, 0));
const QDateTime LastSecond(Today, QTime(23, 59, 59));

// Each test gets its own temporary folder. The window is pointed at files inside it and given a
// fixed day before show(), so the files the test writes are what show() loads.
class TransactionsOverviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without the folder every path below would be wrong, so the test stops here.
        ASSERT_TRUE(mFolder.isValid());
        Window.TransactionsFile = Path("TRANSACTIONS/BUYER7/transactions.dat");
        Window.AuctionsFile = Path("auctions.dat");
        Window.Today = Today;
    }

    QString Path(const QString& aName) const { return mFolder.filePath(aName); }

    void WritePurchases(const QList<QByteArray>& aLines) const { WriteBytes(Window.TransactionsFile, JoinLines(aLines)); }

    // Reads the list's cells top to bottom, so comparisons also check the order of the rows.
    QStringList Column(int aColumn) const
    {
        QStringList cells;
        for (int row = 0; row < Window.lvTransactions->model()->rowCount(); ++row)
            cells.append(Window.lvTransactions->Cell(row, aColumn));
        return cells;
    }

    static QStringList Items(const QComboBox* aBox)
    {
        QStringList items;
        for (int i = 0; i < aBox->count(); ++i)
            items.append(aBox->itemText(i));
        return items;
    }

    // The ASSERT only leaves this helper; the failure is still recorded, but the calling test goes
    // on with the box unchanged.
    static void Choose(QComboBox* aBox, const QString& aText)
    {
        const int index = aBox->findText(aText);
        ASSERT_GE(index, 0) << aText.toStdString();
        aBox->setCurrentIndex(index);
    }

    // Declared before Window, so the window is destroyed first and the folder is removed after it.
    QTemporaryDir mFolder;
    TfrmTransactionsOverview Window;
};

TEST_F(TransactionsOverviewTest, DefaultRangeHoldsWholeDaysAndChoicesComeFromEveryLine)
{
    // Auction lines are "number=code=description". The description of 1 is padded with spaces and
    // the list shows it trimmed. 1 and 3 share "Peniche" and give one entry. 11 is used by no
    // purchase and is not offered. The byte E9 comes out as é.
    WriteBytes(Window.AuctionsFile, "1=PEN=  Peniche \r\n2=NAZ=Nazar\xE9\r\n3=FIG=Peniche\r\n11=X=Far away\r\n");
    WritePurchases({
        PurchaseFileLine(1, "EARLY", FirstSecond.addSecs(-1), "MARIA", "POLVO"), // only outside the range
        PurchaseFileLine(1, "FIRST", FirstSecond, "MARIA", "SARDINHA"),
        PurchaseFileLine(2, "LAST", LastSecond, "AURORA", "CAVALA"),
        PurchaseFileLine(2, "LATE", LastSecond.addSecs(1), "ESTRELA", "SARDINHA"),
    });

    Window.show();

    EXPECT_EQ(Window.DteFrom->date(), Today.addDays(-30));
    EXPECT_EQ(Window.DteTil->date(), Today);
    EXPECT_EQ(Window.DteFrom->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Column(PurchaseColumn::Clock), (QStringList{"FIRST", "LAST"}));
    // After the all entry, the choices are sorted alphabetically.
    EXPECT_EQ(Items(Window.CmbAuction), (QStringList{"--TODOS--", "Nazaré", "Peniche"}));
    EXPECT_EQ(Items(Window.CmbSpecie), (QStringList{"--TODOS--", "CAVALA", "POLVO", "SARDINHA"}));
    EXPECT_EQ(Items(Window.cmbBoat), (QStringList{"--TODOS--", "AURORA", "ESTRELA", "MARIA"}));
    for (const QComboBox* box : {Window.CmbAuction, Window.CmbSpecie, Window.cmbBoat})
        EXPECT_EQ(box->currentText(), QStringLiteral("--TODOS--"));
    EXPECT_EQ(Window.AuctionDescriptions[2], QStringLiteral("Nazaré"));
    // Every line here parses, so nothing is counted as skipped and the status label stays empty.
    EXPECT_EQ(Window.SkippedLines(), 0);
    EXPECT_TRUE(Window.lblStatus->text().isEmpty());
}

TEST_F(TransactionsOverviewTest, TheAllEntrySpeaksTheWindowsLanguageAndStillListsEveryLine)
{
    WriteBytes(Window.AuctionsFile, "1=PEN=Peniche\r\n");
    WritePurchases({PurchaseFileLine(1, "FIRST", FirstSecond, "MARIA", "SARDINHA"),
                    PurchaseFileLine(1, "LAST", LastSecond, "AURORA", "CAVALA")});
    const std::pair<int, const char*> cases[] = {
        {LanguageIndex::Dutch, "--ALLE--"},
        {LanguageIndex::English, "--ALL--"},
        {LanguageIndex::Portuguese, "--TODOS--"},
    };
    for (const auto& [language, all] : cases) {
        // A second window per language, reading the fixture's files. Only the wording of the all
        // entry changes, not which rows are listed.
        TfrmTransactionsOverview window(language);
        window.TransactionsFile = Window.TransactionsFile;
        window.AuctionsFile = Window.AuctionsFile;
        window.Today = Today;
        window.show();
        for (const QComboBox* box : {window.CmbAuction, window.CmbSpecie, window.cmbBoat}) {
            EXPECT_EQ(box->itemText(0), QString::fromLatin1(all)) << language;
            EXPECT_EQ(box->currentIndex(), 0) << language;
        }
        EXPECT_EQ(window.lvTransactions->model()->rowCount(), 2) << language;
    }
}

TEST_F(TransactionsOverviewTest, SelectAppliesTheFiltersAndTodosEverywhereListsEveryLineInTheDates)
{
    WriteBytes(Window.AuctionsFile, "1=PEN=Peniche\r\n2=NAZ=Nazare\r\n");
    // D belongs to auction 2 but lies three days before the range. With the default dates no
    // filter can bring it in: Nazare alone gives B and C, not D.
    WritePurchases({
        PurchaseFileLine(1, "A", FirstSecond.addSecs(3600), "MARIA", "SARDINHA"),
        PurchaseFileLine(2, "B", FirstSecond.addDays(2), "MARIA", "CAVALA"),
        PurchaseFileLine(2, "C", LastSecond.addSecs(-60), "AURORA", "SARDINHA"),
        PurchaseFileLine(2, "D", FirstSecond.addDays(-3), "AURORA", "SARDINHA"),
    });
    Window.show();

    struct TStep
    {
        const char* Auction;
        const char* Species;
        const char* Vessel;
        QStringList References;
    };
    // Each step sets all three boxes and then selects. Nazare+SARDINHA leaves C. SARDINHA+MARIA
    // leaves only A, because D (AURORA) would fail the boat filter even if it were in range.
    const std::vector<TStep> steps = {
        {"Nazare", "--TODOS--", "--TODOS--", {"B", "C"}},
        {"Nazare", "SARDINHA", "--TODOS--", {"C"}},
        {"--TODOS--", "SARDINHA", "MARIA", {"A"}},
        {"--TODOS--", "--TODOS--", "--TODOS--", {"A", "B", "C"}},
    };
    for (const TStep& step : steps) {
        Choose(Window.CmbAuction, QString::fromUtf8(step.Auction));
        Choose(Window.CmbSpecie, QString::fromUtf8(step.Species));
        Choose(Window.cmbBoat, QString::fromUtf8(step.Vessel));
        Window.PnlSelect->click();
        EXPECT_EQ(Column(PurchaseColumn::Clock), step.References) << step.Auction << step.Species << step.Vessel;
    }
    // A click on the filter bar itself selects as the button does.
    Choose(Window.CmbSpecie, QStringLiteral("CAVALA"));
    // Clicks the bar 4 pixels left of the select button, half way down, so the click lands on the
    // bar and not on the button.
    QTest::mouseClick(Window.pnlFilter, Qt::LeftButton, {},
                      QPoint(Window.PnlSelect->geometry().left() - 4, Window.pnlFilter->height() / 2));
    EXPECT_EQ(Column(PurchaseColumn::Clock), QStringList{"B"});
    Choose(Window.CmbSpecie, QStringLiteral("--TODOS--"));

    // The choices stay as they were; a wider range takes in the older line.
    EXPECT_EQ(Window.CmbSpecie->count(), 3);
    // 40 days back reaches D, which lies 33 days before today. The range is applied by
    // pnlSaveClick, not by changing the date alone.
    Window.DteFrom->setDate(Today.addDays(-40));
    Window.pnlSaveClick();
    EXPECT_EQ(Column(PurchaseColumn::Clock), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(TransactionsOverviewTest, ExportWritesTheRowsTrimmedAndRoundedInTheFilesCharacterSet)
{
    WritePurchases({
        PurchaseFileLine(1, "123", FirstSecond.addDays(1), "MARIA", "SARDINHA", 125, 2000, 10),
        PurchaseFileLine(1, "124", FirstSecond.addDays(2), "S\xC3O JO\xC3O", "CAVALA", 333, 15, 4),
        PurchaseFileLine(1, "125", FirstSecond.addDays(3), "AURORA", "POLVO", 105, 19, 1), // 1.995, a hair below
    });
    Window.show();
    EXPECT_EQ(Window.lvTransactions->Cell(2, PurchaseColumn::TotalPrice), QStringLiteral("   2.00"));

    const QString csv = Path("export/history.csv");
    QDir().mkpath(Path("export"));
    // The older contents must not survive, so the export replaces the file rather than appending
    // to it.
    WriteBytes(csv, "an older export that is replaced");
    Window.ExportTo(csv);

    // The Latin-1 bytes C3 in the vessel name are written back unchanged. Each row ends with a
    // separator and CRLF.
    EXPECT_EQ(ReadBytes(csv), "123;MARIA;SARDINHA;2;A;INTEIRO;10;200.00;1.25;250.00;\r\n"
                              "124;S\xC3O JO\xC3O;CAVALA;2;A;INTEIRO;4;1.50;3.33;5.00;\r\n"
                              "125;AURORA;POLVO;2;A;INTEIRO;1;1.90;1.05;2.00;\r\n");
}

TEST(CsvExportFileName, SaysWhatDaysAndHallAndNeverLeavesTheFolder)
{
    const QDate from(2024, 5, 31);
    const QDate til(2024, 6, 30);
    const std::pair<const char*, const char*> cases[] = {
        {"Peniche", "compras_2024-05-31_2024-06-30_Peniche.csv"},
        {"Nazaré", "compras_2024-05-31_2024-06-30_Nazaré.csv"},
        {"--TODOS--", "compras_2024-05-31_2024-06-30_TODOS.csv"},
        {"Vila do Conde / Norte", "compras_2024-05-31_2024-06-30_Vila_do_Conde_Norte.csv"},
        {"../../.config/autostart", "compras_2024-05-31_2024-06-30_config_autostart.csv"},
        {"C:\\x:*?\"<>|", "compras_2024-05-31_2024-06-30_C_x.csv"},
        {"", "compras_2024-05-31_2024-06-30.csv"},
    };
    for (const auto& [hall, name] : cases) {
        EXPECT_EQ(CsvExportFileName(QStringLiteral("compras"), from, til, QString::fromUtf8(hall)),
                  QString::fromUtf8(name))
            << hall;
    }
}

// Runs aAction and answers the modal windows it opens, in order, each by one of aAnswers.
void AnswerModals(const std::function<void()>& aAction, const std::vector<std::function<void(QWidget*)>>& aAnswers)
{
    // next indexes aAnswers. waited counts polls since the last answer. answered holds QPointers:
    // a window that is deleted turns null, so a new window at the same address is not mistaken for
    // one already answered.
    std::size_t next = 0;
    int waited = 0;
    QList<QPointer<QWidget>> answered;
    QTimer poll;
    // aAction runs synchronously, so this slot only fires inside the nested event loops that the
    // modal windows spin.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!answered.contains(modal) && next < aAnswers.size()) {
            answered.append(modal);
            aAnswers[next++](modal);
            waited = 0;
        } else if (++waited > 100) {
            // A window that stays after its answer, or one not expected: closed, so that the
            // test fails instead of waiting for ever.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
            waited = 0;
        }
    });
    // Polling every 10 ms, the 100-poll limit above closes a stuck window after about one second.
    poll.start(10);
    aAction();
    poll.stop();
    // Fewer answers used than given means an expected window never opened.
    EXPECT_EQ(next, aAnswers.size()) << "modal windows answered";
}

// Points HOME and XDG_CONFIG_HOME at a folder inside the test's own folder, so the export's
// default folder is looked up there. The old values are put back in TearDown.
class TransactionsExportTest : public TransactionsOverviewTest
{
protected:
    void SetUp() override
    {
        TransactionsOverviewTest::SetUp();
        // A home of the test's own, without a documents folder unless a case makes one.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            mOldEnvironment.emplace_back(name, qgetenv(name));
            qputenv(name, Path(QStringLiteral("home")).toLocal8Bit());
        }
        QDir().mkpath(Path(QStringLiteral("home")));
        // Both rows use PurchaseFileLine's defaults for the last fields, so each one exports as
        // 10;200.00;1.25;250.00.
        WriteBytes(Window.AuctionsFile, "1=PEN=Peniche\r\n");
        WritePurchases({PurchaseFileLine(1, "123", FirstSecond.addDays(1), "MARIA", "SARDINHA"),
                        PurchaseFileLine(1, "124", LastSecond, "AURORA", "CAVALA")});
    }

    void TearDown() override
    {
        for (const auto& [name, value] : mOldEnvironment)
            qputenv(name, value);
    }

    std::vector<std::pair<const char*, QByteArray>> mOldEnvironment;
};

TEST_F(TransactionsExportTest, OffersANameOfDaysAndHallInAFolderThatExistsAndEndsWithAWord)
{
    struct TCase
    {
        int Language;
        bool Documents; // the home has a documents folder
        const char* Hall;
        const char* Name;
        const char* Word; // %1: the file written
    };
    // Only the last case makes a Documents folder. The cases run in order, so the first two still
    // see a bare home and are offered the home itself.
    const TCase cases[] = {
        {LanguageIndex::Portuguese, false, "--TODOS--", "compras_2024-05-31_2024-06-30_TODOS.csv",
         "2 linhas foram gravadas em %1."},
        {LanguageIndex::English, false, "Peniche", "purchases_2024-05-31_2024-06-30_Peniche.csv",
         "2 lines were written to %1."},
        {LanguageIndex::Dutch, true, "Peniche", "aankopen_2024-05-31_2024-06-30_Peniche.csv",
         "2 regels zijn geschreven naar %1."},
    };
    for (const TCase& c : cases) {
        const QString home = Path(QStringLiteral("home"));
        const QString folder = c.Documents ? home + QStringLiteral("/Documents") : home;
        if (c.Documents)
            QDir().mkpath(folder);
        // A new window per case, so its language decides the name prefix and the message text.
        TfrmTransactionsOverview window(c.Language);
        window.TransactionsFile = Window.TransactionsFile;
        window.AuctionsFile = Window.AuctionsFile;
        window.Today = Today;
        window.show();
        Choose(window.CmbAuction, QString::fromUtf8(c.Hall));

        QString offered;
        QString word;
        // Two windows are expected in order: the file dialog, which is accepted with its offered
        // name, and then the message saying how many lines were written.
        AnswerModals([&] { window.PnlExportClick(); },
                     {[&](QWidget* aModal) {
                          auto* dialog = qobject_cast<QFileDialog*>(aModal);
                          ASSERT_NE(dialog, nullptr);
                          offered = dialog->selectedFiles().value(0);
                          // As its Save button does, from the event loop: an overwrite question it
                          // may ask gets answered too.
                          QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                      },
                      [&](QWidget* aModal) {
                          auto* box = qobject_cast<QMessageBox*>(aModal);
                          ASSERT_NE(box, nullptr);
                          word = box->text();
                          box->accept();
                      }});

        // The offered path is built with '/', while the message shows it with the platform's own
        // separators.
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(c.Name);
        EXPECT_EQ(offered, path) << c.Language;
        EXPECT_EQ(word, QString::fromUtf8(c.Word).arg(QDir::toNativeSeparators(path))) << c.Language;
        // The file stays the bare rows: no heading, no extra line.
        EXPECT_EQ(ReadBytes(path), "123;MARIA;SARDINHA;2;A;INTEIRO;10;200.00;1.25;250.00;\r\n"
                                   "124;AURORA;CAVALA;2;A;INTEIRO;10;200.00;1.25;250.00;\r\n")
            << c.Language;
    }
}

TEST_F(TransactionsOverviewTest, DamagedLinesAreSkippedCountedAndTheRestLoads)
{
    // Three lines are damaged: B has 31 February, C has a non-numeric first field, and the third
    // has no separators at all. A and D around them must still load.
    WritePurchases({
        PurchaseFileLine(1, "A", FirstSecond.addDays(1), "MARIA", "SARDINHA"),
        "1;B;77;125;31/02/2024 10:00:00;1;MARIA;SARDINHA;2;A;I;10",
        "one;C;77;125;" + FirstSecond.addDays(1).toString("dd/MM/yyyy HH:mm:ss").toLatin1() + ";1;MARIA;X;2;A;I;10",
        "garbage without any field",
        PurchaseFileLine(1, "D", FirstSecond.addDays(2), "AURORA", "CAVALA"),
    });
    Window.show();

    EXPECT_EQ(Column(PurchaseColumn::Clock), (QStringList{"A", "D"}));
    EXPECT_EQ(Window.SkippedLines(), 3);
    // Only checks that the count appears in the status text, whatever the wording around it.
    EXPECT_TRUE(Window.lblStatus->text().contains(QLatin1String("3"))) << Window.lblStatus->text().toStdString();
    // A damaged line offers nothing to choose: it can never be listed.
    EXPECT_EQ(Window.CmbSpecie->findText(QStringLiteral("X")), -1);
}

TEST_F(TransactionsOverviewTest, MissingFilesGiveTodosOnlyAndStillListThePurchases)
{
    // No auction list: the purchases still load with the default range.
    WritePurchases({PurchaseFileLine(4, "A", LastSecond, "MARIA", "SARDINHA")});
    Window.show();
    EXPECT_EQ(Items(Window.CmbAuction), QStringList{"--TODOS--"});
    EXPECT_EQ(Column(PurchaseColumn::Clock), QStringList{"A"});

    // No purchase file: nothing listed, an empty export, a report of headings only.
    TfrmTransactionsOverview empty;
    empty.TransactionsFile = Path("TRANSACTIONS/NOBODY/transactions.dat");
    empty.AuctionsFile = Path("auctions.dat");
    empty.FormShow();
    EXPECT_EQ(empty.lvTransactions->model()->rowCount(), 0);
    EXPECT_EQ(Items(empty.CmbSpecie), QStringList{"--TODOS--"});
    const QString csv = Path("empty.csv");
    empty.ExportTo(csv);
    // With no rows the export still creates the file, with no bytes in it.
    EXPECT_EQ(ReadBytes(csv), "");
    EXPECT_TRUE(empty.CreateReport()->MemTransactions().isEmpty());
}

TEST_F(TransactionsOverviewTest, CaptionsFollowTheProgramsLanguage)
{
    struct TCase
    {
        int Language;
        QStringList Texts; // title, select, print, export, close, first and last heading
    };
    const std::vector<TCase> cases = {
        {LanguageIndex::Portuguese, {"COMPRAS", "SELEC.", "IMPRIMIR", "EXPORTAR", "FECHAR", "LOTA", "PREÇO TOTAL"}},
        {LanguageIndex::English, {"PURCHASES", "SELECT", "PRINT", "EXPORT", "CLOSE", "LOT", "TOTAL PRICE"}},
        {LanguageIndex::Dutch, {"AANKOPEN", "SELECT.", "AFDRUKKEN", "EXPORTEREN", "SLUITEN", "KAVEL", "TOTAAL PRIJS"}},
    };
    for (const TCase& c : cases) {
        // Captions are checked right after construction, without show(), so they are set when the
        // window is built.
        TfrmTransactionsOverview window(c.Language);
        EXPECT_EQ((QStringList{window.lblTitle->text(), window.PnlSelect->text(), window.PnlPrint->text(),
                               window.PnlExport->text(), window.pnlClose->text(), window.Headings->Heading(0)->text(),
                               window.Headings->Heading(PurchaseColumn::TotalPrice)->text()}),
                  c.Texts);
    }
    // The fixture's window, in its default language, has a fixed size.
    EXPECT_EQ(Window.size(), QSize(945, 675));
}

TEST(TransactionsOverviewHistory, NotLoggedInOrAnIdentityThatNamesNoFolderOpensNothing)
{
    QTemporaryDir folder;
    TClockEngineEnvironment environment;
    environment.DataFolder = folder.path() + QLatin1Char('/');
    environment.CommandLine = QStringList();
    TClockEngine engine(environment);
    engine.SetLoginID("BUYER7");
    // With the engine given only the login ID "BUYER7", ShowHistory returns false and opens
    // nothing.
    EXPECT_FALSE(TfrmTransactionsOverview::ShowHistory(engine, nullptr));
    // An empty ID, or one that climbs out with "..", is refused by the overload that takes a data
    // folder.
    for (const QByteArray& loginID : {QByteArray(), QByteArray(".."), QByteArray("../OTHER")})
        EXPECT_FALSE(TfrmTransactionsOverview::ShowHistory(folder.path() + QLatin1Char('/'), loginID, 3, nullptr));
}

TEST_F(TransactionsOverviewTest, MarkupFromTheFilesShowsAsCharactersAndPaintsWithoutHarm)
{
    QByteArray auctions;
    QList<QByteArray> purchases;
    int entry = 1;
    // Each hostile text becomes an auction description and a purchase's vessel and species,
    // numbered from 1, so every text reaches both the choices and the list.
    for (const QString& text : HostileTexts()) {
        auctions += QByteArray::number(entry) + "=H" + QByteArray::number(entry) + '=' + text.toLatin1() + "\r\n";
        purchases.append(PurchaseFileLine(entry, "R", LastSecond, text.toLatin1(), text.toLatin1()));
        ++entry;
    }
    WriteBytes(Window.AuctionsFile, auctions);
    WritePurchases(purchases);

    Window.show();
    // No label may interpret the file texts as rich text.
    EXPECT_EQ(LabelsNotPlain(&Window), QStringList());
    for (const QString& text : HostileTexts()) {
        // "=" separates the auction list's fields, so such a name arrives cut there.
        if (!text.contains(QLatin1Char('='))) {
            EXPECT_TRUE(Items(Window.CmbAuction).contains(text)) << text.left(30).toStdString();
        }
        EXPECT_TRUE(Column(PurchaseColumn::Vessel).contains(text)) << text.left(30).toStdString();
    }
    // Painting the whole window with these texts must produce an image.
    EXPECT_FALSE(Window.grab().isNull());
}

} // namespace
