// The purchases frame as the engine drives it: purchases from the real engine, the 999 rows,
// the credit and its colour, the three languages.
#include "transactionframe.h"
#include "clockengine.h"

#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fixed Now makes the engine's purchase time the same on every run, matching the time in the
// purchase lines of these tests.
class TFixedWallClock final : public IWallClock
{
public:
    QDateTime Now() const override { return QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0)); }
};

class TransactionFrameTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mFolder.isValid()); }

    // Removes the frame from the engine's listeners only when a test made an engine. Engine is
    // declared after Frame, so it is destroyed before it.
    void TearDown() override
    {
        if (Engine)
            Engine->RemoveListener(&Frame);
    }

    // Builds an engine over the temporary folder with no command-line arguments, the fixed clock
    // and login BUYER7, and registers the frame as its listener. Tests without an engine drive the
    // frame through Notify instead.
    void MakeEngine()
    {
        TClockEngineEnvironment environment;
        environment.DataFolder = mFolder.path() + QLatin1Char('/');
        environment.CommandLine = QStringList();
        environment.WallClock = std::make_shared<TFixedWallClock>();
        Engine = std::make_unique<TClockEngine>(environment);
        Engine->SetLoginID("BUYER7");
        Engine->AddListener(&Frame);
    }

    // Reads the ten displayed cells of one row, in column order.
    QStringList Row(int aRow) const
    {
        QStringList cells;
        for (int column = 0; column < PurchaseColumn::Count; ++column)
            cells.append(Frame.lvTransactions->Cell(aRow, column));
        return cells;
    }

    QTemporaryDir mFolder;
    TTransactionFrame Frame;
    std::unique_ptr<TClockEngine> Engine;
};

// The frame holds RowCapacity rows from the start and keeps that count as purchases arrive; new
// ones go on top.
TEST_F(TransactionFrameTest, AnOwnPurchaseFromTheEngineGoesOnTopAndAnothersDoesNot)
{
    MakeEngine();
    EXPECT_EQ(Frame.lvTransactions->model()->rowCount(), TTransactionFrame::RowCapacity);
    // Lot data for clock 3 supplies what the purchase lines lack: vessel MARIA, species SARDINHA,
    // T3, E, INTEIRO.
    Engine->LotDataReceived(nullptr, 3, "A17|42|1250|12|T3|E|INTEIRO|SARDINHA|MARIA|100|0|0", {}, {}, {}, {});

    // "buyer7" is listed though the login is "BUYER7", so the buyer is matched without regard to
    // letter case; OTHER's R2 is not listed. R3 arrives last and takes row 0: 19 → 1.90 kg, 105 →
    // 1.05, total 2.00.
    Engine->TransactionReceived(3, "R1|417|125|x|10|buyer7|2000");
    Engine->TransactionReceived(3, "R2|418|999|x|1|OTHER|10");
    Engine->TransactionReceived(3, "R3|417|105|x|4|BUYER7|19");

    EXPECT_EQ(Frame.lvTransactions->model()->rowCount(), TTransactionFrame::RowCapacity);
    EXPECT_EQ(Row(0), (QStringList{"3", "MARIA", "SARDINHA", "T3", "E", "INTEIRO", "4", "   1.90", "   1.05", "   2.00"}));
    EXPECT_EQ(Row(1), (QStringList{"3", "MARIA", "SARDINHA", "T3", "E", "INTEIRO", "10", " 200.00", "   1.25", " 250.00"}));
    EXPECT_EQ(Row(2), QStringList(PurchaseColumn::Count, QString()));
    // Alignment as the headings: texts left, numbers right.
    const QModelIndex price = Frame.lvTransactions->model()->index(0, PurchaseColumn::PricePerBox);
    // Numeric cells carry right alignment through the model's alignment role.
    EXPECT_TRUE(price.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // Attaching again (or clearing) starts over with empty rows.
    Frame.ClearDisplay();
    EXPECT_EQ(Frame.lvTransactions->model()->rowCount(), TTransactionFrame::RowCapacity);
    EXPECT_EQ(Row(0), QStringList(PurchaseColumn::Count, QString()));
}

// The price 1e308 and the weight "inf" each keep their line out, so only R1 is shown and row 1
// stays empty.
TEST_F(TransactionFrameTest, APurchaseWhosePriceOrWeightIsNoNumberIsNotListed)
{
    MakeEngine();
    Engine->LotDataReceived(nullptr, 3, "A17|42|1250|12|T3|E|INTEIRO|SARDINHA|MARIA|100|0|0", {}, {}, {}, {});
    Engine->TransactionReceived(3, "R1|417|125|x|10|BUYER7|2000");
    Engine->TransactionReceived(3, "R2|417|1e308|x|1|BUYER7|10");
    Engine->TransactionReceived(3, "R3|417|125|x|1|BUYER7|inf");
    EXPECT_EQ(Row(0), (QStringList{"3", "MARIA", "SARDINHA", "T3", "E", "INTEIRO", "10", " 200.00", "   1.25", " 250.00"}));
    EXPECT_EQ(Row(1), QStringList(PurchaseColumn::Count, QString()));
}

// Without an engine the purchases come straight through Notify. The 1000th pushes out number 1,
// leaving 1000 on top and 2 in the last row, index 998.
TEST_F(TransactionFrameTest, TheThousandthPurchasePushesTheOldestOut)
{
    Frame.AttachEngine(nullptr);
    for (int i = 1; i <= 1000; ++i)
        Frame.Notify(NotifyCode::Purchase, QByteArray::number(i) + "|R|7|100|01/06/2024 10:00:00|1|V|S|T|Q|P|10");

    EXPECT_EQ(Frame.lvTransactions->model()->rowCount(), TTransactionFrame::RowCapacity);
    EXPECT_EQ(Frame.lvTransactions->Cell(0, PurchaseColumn::Clock), QStringLiteral("1000"));
    EXPECT_EQ(Frame.lvTransactions->Cell(998, PurchaseColumn::Clock), QStringLiteral("2"));
}

// A credit payload is "amount|colour". Each case gives the caption plus the amount and, below
// zero, the language's suffix with the absolute amount, in the expected colour.
TEST_F(TransactionFrameTest, CreditShowsTheAmountInTheColourItCarries)
{
    struct TCase
    {
        QVariant Value;
        const char* Text;
        QColor Colour;
        bool BelowZero;
    };
    const std::vector<TCase> cases = {
        {QByteArray("300.00|32768"), "300.00", QColor(0, 128, 0), false},
        {QByteArray("150.00|65535"), "150.00", QColor(255, 255, 0), false},
        {QByteArray("-12.50|255"), "-12.50", QColor(255, 0, 0), true},
    };
    struct TCaption
    {
        int Language;
        const char* Caption;
        const char* BelowZero;
    };
    const std::vector<TCaption> captions = {
        {LanguageIndex::Dutch, "BESCHIKBAAR KREDIET: ", " (12.50 onder nul)"},
        {LanguageIndex::English, "AVAILABLE CREDIT: ", " (12.50 below zero)"},
        {LanguageIndex::Portuguese, "CRÉDITO DISPONÍVEL: ", " (12.50 abaixo de zero)"},
    };
    for (const auto& [language, caption, belowZero] : captions) {
        Frame.Notify(NotifyCode::Language, language);
        for (const TCase& c : cases) {
            Frame.Notify(NotifyCode::Credit, c.Value);
            EXPECT_EQ(Frame.LblCreditInfo->text(), QString::fromUtf8(caption) + QLatin1String(c.Text)
                                                       + (c.BelowZero ? QString::fromUtf8(belowZero) : QString()));
            // Polishing first applies any pending style, so the palette read is the one the label
            // shows.
            Frame.LblCreditInfo->ensurePolished();
            EXPECT_EQ(Frame.LblCreditInfo->palette().color(QPalette::WindowText), c.Colour) << c.Text;
        }
    }
}

// The suffix carries the absolute amount: -553.50 reads "553.50 below zero". -0.01 still gets one,
// 0.00 gets none, and a text that is no amount is shown unchanged.
TEST_F(TransactionFrameTest, BelowZeroTheCaptionSaysHowFar)
{
    struct TCase
    {
        int Language;
        const char* Value;
        const char* Shown;
    };
    const TCase cases[] = {
        {LanguageIndex::Portuguese, "-553.50|255", "CRÉDITO DISPONÍVEL: -553.50 (553.50 abaixo de zero)"},
        {LanguageIndex::English, "-553.50|255", "AVAILABLE CREDIT: -553.50 (553.50 below zero)"},
        {LanguageIndex::Dutch, "-553.50|255", "BESCHIKBAAR KREDIET: -553.50 (553.50 onder nul)"},
        {LanguageIndex::Portuguese, "-0.01|255", "CRÉDITO DISPONÍVEL: -0.01 (0.01 abaixo de zero)"},
        {LanguageIndex::Portuguese, "0.00|255", "CRÉDITO DISPONÍVEL: 0.00"},
        {LanguageIndex::Portuguese, "553.50|32768", "CRÉDITO DISPONÍVEL: 553.50"},
        // Not an amount: shown as it came, with nothing made up about it.
        {LanguageIndex::Portuguese, "-5x|255", "CRÉDITO DISPONÍVEL: -5x"},
    };
    for (const TCase& c : cases) {
        Frame.Notify(NotifyCode::Language, c.Language);
        Frame.Notify(NotifyCode::Credit, QByteArray(c.Value));
        EXPECT_EQ(Frame.LblCreditInfo->text(), QString::fromUtf8(c.Shown)) << c.Value;
    }

    // A buy past the credit, as the engine counts it: 100.00 left, 200 kg bought at 1.25.
    MakeEngine();
    Engine->SetLanguage(LanguageIndex::Portuguese);
    Engine->BalanceInfoReceived("0000000000000000000000010000", false);
    Engine->FinishPurchaseFileWork(); // the credit waits for the reading of the purchase file
    EXPECT_EQ(Frame.LblCreditInfo->text(), QStringLiteral("CRÉDITO DISPONÍVEL: 100.00"));
    Engine->TransactionReceived(3, "R1|417|125|x|10|BUYER7|2000");
    EXPECT_EQ(Frame.LblCreditInfo->text(), QStringLiteral("CRÉDITO DISPONÍVEL: -150.00 (150.00 abaixo de zero)"));
    // Wide enough for it beside the title and the buttons.
    Frame.show();
    Frame.layout()->activate();
    EXPECT_GE(Frame.LblCreditInfo->width(), Frame.LblCreditInfo->sizeHint().width());
}

// Per language, a fresh frame with no credit shows the caption alone. The shared Frame gets credit
// 10.00 before the switch and keeps it after. Language 0 falls back to Portuguese.
TEST_F(TransactionFrameTest, CaptionsInEachLanguageAndTheCaptionReturnsOnASwitch)
{
    struct TCase
    {
        int Language;
        QStringList Headings;
        const char* Title;
        const char* Button;
        const char* Caption;
        const char* Credit;
    };
    const std::vector<TCase> cases = {
        {LanguageIndex::Dutch,
         {"KLOK", "SCHIP", "SOORT", "G", "K", "PRESENTATIE", "KISTEN", "KG", "PRIJS/KG", "TOTAAL PRIJS"},
         "LAATSTE GEKOCHTE LOTEN", "TRANSACTIEOVERZICHT", "BESCHIKBAAR KREDIET", "BESCHIKBAAR KREDIET: 10.00"},
        {LanguageIndex::English,
         {"CLOCK", "VESSEL", "SPECIES", "S", "Q", "PRESENTATION", "BOXES", "KG", "PRICE/KG", "TOTAL PRICE"},
         "LATEST PURCHASES", "TRANSACTION OVERVIEW", "AVAILABLE CREDIT", "AVAILABLE CREDIT: 10.00"},
        {LanguageIndex::Portuguese,
         {"LOTA", "BARCO", "ESPÉCIE", "T", "F", "APRESENTAÇÃO", "CAIXAS", "KG", "PREÇO/KG", "PREÇO TOTAL"},
         "ÚLTIMAS COMPRAS", "HISTÓRICO", "CRÉDITO DISPONÍVEL", "CRÉDITO DISPONÍVEL: 10.00"},
        {0, // outside 1..3: Portuguese
         {"LOTA", "BARCO", "ESPÉCIE", "T", "F", "APRESENTAÇÃO", "CAIXAS", "KG", "PREÇO/KG", "PREÇO TOTAL"},
         "ÚLTIMAS COMPRAS", "HISTÓRICO", "CRÉDITO DISPONÍVEL", "CRÉDITO DISPONÍVEL: 10.00"},
    };
    for (const TCase& c : cases) {
        // Before any credit the caption stands alone; a credit stays in view across a switch.
        TTransactionFrame fresh;
        fresh.Notify(NotifyCode::Language, c.Language);
        EXPECT_EQ(fresh.LblCreditInfo->text(), QString::fromUtf8(c.Caption)) << c.Language;
        Frame.Notify(NotifyCode::Credit, QByteArray("10.00|255"));
        Frame.Notify(NotifyCode::Language, c.Language);
        QStringList headings;
        for (int column = 0; column < PurchaseColumn::Count; ++column)
            headings.append(Frame.Headings->Heading(column)->text());
        EXPECT_EQ(headings, c.Headings) << c.Language;
        EXPECT_EQ(Frame.lblTitle->text(), QString::fromUtf8(c.Title));
        EXPECT_EQ(Frame.PnlTransactionOverview->text(), QString::fromUtf8(c.Button));
        EXPECT_EQ(Frame.LblCreditInfo->text(), QString::fromUtf8(c.Credit));
    }
}

// Each caption the frame shows, widget by widget in a fixed order, before and after a credit.
QStringList ShownCaptionsOfFrame(int aLanguage)
{
    // A new frame per language keeps one language's captions from leaking into another's.
    TTransactionFrame frame;
    frame.Notify(NotifyCode::Language, aLanguage);
    QStringList captions;
    for (int column = 0; column < PurchaseColumn::Count; ++column)
        captions.append(frame.Headings->Heading(column)->text());
    captions << frame.lblTitle->text() << frame.PnlTransactionOverview->text() << frame.LblCreditInfo->text();
    frame.Notify(NotifyCode::Credit, QByteArray("10.00|255"));
    captions << frame.LblCreditInfo->text();
    // Spacing and colons say nothing about the language.
    for (QString& caption : captions)
        caption = caption.remove(QLatin1Char(':')).simplified();
    return captions;
}

TEST_F(TransactionFrameTest, NoCaptionIsLeftInAnotherLanguage)
{
    // A caption that one language shares with another is left untranslated, unless all three
    // agree on it (a unit such as "KG").
    const int languages[] = {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese};
    std::vector<QStringList> shown;
    for (int language : languages)
        shown.push_back(ShownCaptionsOfFrame(language));
    // Compares captions index by index. Those equal in all three languages, such as "KG", are
    // skipped; any other must differ between every pair.
    for (qsizetype i = 0; i < shown[0].size(); ++i) {
        if (shown[0][i] == shown[1][i] && shown[1][i] == shown[2][i])
            continue;
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_NE(shown[a][i].toStdString(), shown[b][i].toStdString())
                    << "languages " << languages[a] << " and " << languages[b];
    }
}

// One click of the history button emits TransactionOverviewClicked exactly once, and GetClockNr
// answers 0.
TEST_F(TransactionFrameTest, TheHistoryButtonIsAnnouncedAndTheFrameBelongsToNoClock)
{
    QSignalSpy clicked(&Frame, &TTransactionFrame::TransactionOverviewClicked);
    Frame.PnlTransactionOverview->click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(Frame.GetClockNr(), 0);
}

} // namespace
