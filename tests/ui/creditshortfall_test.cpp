// The clock frame's warning that the lot on offer would cost more than the available credit,
// driven with the notifications the engine sends: the credit to every listener, the lot and the
// price steps to the frame showing the clock. Screenshots go to $QUAYDESK_SHOT_DIR when set.
#include "frameshot.h"
#include "uitestsupport.h"
#include "clockframe.h"
#include "mainwindow.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int ClockNr = 5;
// Not a notification: the engine announces a lot (this many tenths of a kilogram, at 12.50).
constexpr int NewLot = -1;

class CreditShortfall : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        engine.LoggedIn = true;
        engine.AddListener(&frame);
        AnnounceLot(2460); // 246.0 kg: 3075.00 at 12.50
        ASSERT_TRUE(DropClockTile(frame, ClockNr));
    }

    void TearDown() override { engine.RemoveListener(&frame); }

    void AnnounceLot(int aWeightTenths)
    {
        TClockInfo& clock = engine.Clock(ClockNr);
        clock.AuctionName = "PENICHE";
        clock.BuyerID = "100";
        clock.LotNumber = 42;
        clock.BoxesToSell = 12;
        clock.Weight = 20.5;
        // As the engine keeps it: kilograms from the wire's tenths.
        clock.WeightTotal = aWeightTenths / 10.0;
        clock.Vessel = "MARIA DO MAR";
        clock.Species = "SARDINHA";
        clock.Size = "2";
        clock.Quality = "E";
        clock.Presentation = "INTEIRO";
        clock.StartPrice = 1250;
        clock.NextLots[0] = "ESPERANCA|CAVALA|1|A|INTEIRO|8|1605";
        if (frame.GetClockNr() == ClockNr)
            frame.ShowClockInfo(clock);
    }

    // The warning as the buyer sees it: its text, or nullopt when there is none; the price box
    // must agree.
    std::optional<QString> Shown() const
    {
        const bool warned = !frame.CreditShortfall()->isHidden();
        EXPECT_EQ(QuayStyle::Look(frame.Price()) == QLatin1String("creditShort"), warned);
        if (!warned)
            return std::nullopt;
        return frame.CreditShortfall()->text();
    }


    FakeClockEngine engine;
    TClockFrame frame;
};

TEST_F(CreditShortfall, TheWholeLotAtThePriceOnScreenAgainstTheCredit)
{
    struct TStep
    {
        int Code; // to the clock (price, buyer number), to all (credit, login), or NewLot
        QVariant Value;
        const char* Shown; // nullptr: no warning
    };
    struct TCase
    {
        const char* Name;
        std::vector<TStep> Steps;
    };
    const std::vector<TCase> cases = {
        {"credit unknown",
         {{NotifyCode::Price, 1250, nullptr}, {NotifyCode::Price, 100000, nullptr}}},
        {"exactly enough", {{NotifyCode::Credit, QByteArray("3075.00|32768"), nullptr}}},
        {"one cent short", {{NotifyCode::Credit, QByteArray("3074.99|32768"), "Credit: 0.01 short"}}},
        {"price falls below the line",
         {{NotifyCode::Credit, QByteArray("2521.50|65535"), "Credit: 553.50 short"},
          {NotifyCode::Price, 1100, "Credit: 184.50 short"},
          {NotifyCode::Price, 1026, "Credit: 2.46 short"},
          {NotifyCode::Price, 1025, nullptr},
          {NotifyCode::Price, 980, nullptr}}},
        {"credit changes while the lot runs",
         {{NotifyCode::Credit, QByteArray("5000.00|32768"), nullptr},
          {NotifyCode::Price, 1200, nullptr},
          {NotifyCode::Credit, QByteArray("2000.00|65535"), "Credit: 952.00 short"},
          {NotifyCode::Price, 1150, "Credit: 829.00 short"},
          {NotifyCode::Credit, QByteArray("2829.00|32768"), nullptr}}},
        {"already below zero",
         {{NotifyCode::Credit, QByteArray("-100.00|255"), "Credit: 3175.00 short"},
          {NotifyCode::Price, 1, "Credit: 102.46 short"}}},
        // 1001 x 20.5 kg is 205.205: a part of a cent still shows as a cent.
        {"a part of a cent counts as one",
         {{NewLot, 205, nullptr},
          {NotifyCode::Price, 1001, nullptr},
          {NotifyCode::Credit, QByteArray("205.20|32768"), "Credit: 0.01 short"},
          {NotifyCode::Credit, QByteArray("205.21|32768"), nullptr}}},
        {"the next lot is weighed anew",
         {{NotifyCode::Credit, QByteArray("1000.00|32768"), "Credit: 2075.00 short"},
          {NewLot, 800, nullptr},
          {NewLot, 0, nullptr},
          {NewLot, 801, "Credit: 1.25 short"}}},
        {"a credit that cannot be read is no credit",
         {{NotifyCode::Credit, QByteArray("1000.00|32768"), "Credit: 2075.00 short"},
          {NotifyCode::Credit, QByteArray("1.000,00|32768"), nullptr},
          {NotifyCode::Credit, QByteArray("|255"), nullptr},
          {NotifyCode::Credit, QByteArray("99999999999999999999.00|255"), nullptr}}},
        // The buyer's own purchase lowers the credit while the sold lot is still on screen.
        {"a result ends the offer until the next lot",
         {{NotifyCode::Credit, QByteArray("3100.00|32768"), nullptr},
          {NotifyCode::BuyerNumber, 417, nullptr},
          {NotifyCode::Credit, QByteArray("25.00|255"), nullptr},
          {NotifyCode::Price, 1250, nullptr},
          {NewLot, 2460, "Credit: 3050.00 short"}}},
        {"a stop reason ends it too",
         {{NotifyCode::Credit, QByteArray("1000.00|32768"), "Credit: 2075.00 short"},
          {NotifyCode::BuyerNumber, 128, nullptr}}},
        {"a logout forgets the credit",
         {{NotifyCode::Credit, QByteArray("1000.00|32768"), "Credit: 2075.00 short"},
          {NotifyCode::LoggedIn, false, nullptr},
          {NotifyCode::LoggedIn, true, nullptr}}},
    };
    engine.SetLanguage(LanguageIndex::English);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        engine.NotifyAll(NotifyCode::LoggedIn, false);
        ASSERT_TRUE(DropClockTile(frame, ClockNr));
        AnnounceLot(2460);
        EXPECT_EQ(Shown(), std::nullopt);
        for (const TStep& step : c.Steps) {
            if (step.Code == NewLot)
                AnnounceLot(step.Value.toInt());
            else if (step.Code == NotifyCode::Price || step.Code == NotifyCode::BuyerNumber)
                engine.NotifyClock(ClockNr, step.Code, step.Value);
            else
                engine.NotifyAll(step.Code, step.Value);
            const std::optional<QString> expected =
                step.Shown ? std::optional<QString>(QString::fromLatin1(step.Shown)) : std::nullopt;
            EXPECT_EQ(Shown(), expected) << step.Code << ' ' << step.Value.toString().toStdString();
        }
    }
}

TEST_F(CreditShortfall, InTheBuyersLanguageInItsOwnColourAboveTheWatchLimit)
{
    engine.NotifyAll(NotifyCode::Credit, QByteArray("2521.50|65535"));
    const std::pair<int, const char*> languages[] = {
        {LanguageIndex::Portuguese, "Crédito: faltam 553.50"},
        {LanguageIndex::Dutch, "Krediet: 553.50 tekort"},
        {LanguageIndex::English, "Credit: 553.50 short"},
    };
    for (const auto& [language, text] : languages) {
        engine.SetLanguage(language);
        EXPECT_EQ(Shown(), QString::fromUtf8(text));
    }

    // Violet: not the price's own black, not the watch limit's orange.
    frame.show();
    const QColor violet(120, 50, 220);
    EXPECT_EQ(PaintedColour(frame.Price(), QPoint(3, 3)), violet);
    EXPECT_EQ(PaintedColour(frame.CreditShortfall(), QPoint(1, 1)), violet);
    EXPECT_EQ(TextColour(frame.Price()), QColor(Qt::white));

    // At a watched limit the shortfall still shows; the limit's look returns once the credit covers.
    frame.SetWatchMark(QStringLiteral("4.20"), 1300, false);
    engine.NotifyClock(ClockNr, NotifyCode::Price, 1200);
    EXPECT_EQ(QuayStyle::Look(frame.Price()), QStringLiteral("creditShort"));
    engine.NotifyAll(NotifyCode::Credit, QByteArray("9000.00|32768"));
    EXPECT_EQ(QuayStyle::Look(frame.Price()), QStringLiteral("atLimit"));
    EXPECT_TRUE(frame.CreditShortfall()->isHidden());
}

TEST_F(CreditShortfall, TheWarningFitsUnderThePriceAndNothingMovesWhenItComes)
{
    engine.SetLanguage(LanguageIndex::Portuguese);
    frame.SetMarketLine(QStringLiteral("Hoje: 12 vendas, média 11.85, última 12.10 /kg"));
    frame.show();
    const QRect lotCaption = frame.findChild<QLabel*>(QStringLiteral("lblLotNumber"))->geometry();
    // The largest shortfall there can be, in the longest wording.
    engine.NotifyAll(NotifyCode::Credit, QByteArray("-9000000000000.00|255"));
    engine.NotifyClock(ClockNr, NotifyCode::Price, 99999);
    engine.SetLanguage(LanguageIndex::Dutch);
    QLabel* warning = frame.CreditShortfall();
    frame.layout()->activate();
    ASSERT_FALSE(warning->isHidden());
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("lblLotNumber"))->geometry(), lotCaption);
    EXPECT_GE(warning->width(), warning->sizeHint().width());
    EXPECT_TRUE(frame.rect().contains(warning->geometry()));
    for (QWidget* other : {static_cast<QWidget*>(frame.Price()), static_cast<QWidget*>(frame.MarketLine()),
                           frame.findChild<QWidget*>(QStringLiteral("lblWeightTotal"))})
        EXPECT_FALSE(warning->geometry().intersects(other->geometry())) << other->objectName().toStdString();

    // The picture: a lot of 246 kg at 12.50 against 2521.50 of credit.
    engine.SetLanguage(LanguageIndex::Portuguese);
    engine.NotifyAll(NotifyCode::Credit, QByteArray("2521.50|65535"));
    engine.NotifyClock(ClockNr, NotifyCode::Price, 1250);
    EXPECT_EQ(Shown(), QStringLiteral("Crédito: faltam 553.50"));
    frame.layout()->activate();
    ShootFrame(frame, "clockframe-credit-short.png");
}

// The warning's row costs the frame height; in the main window's place the frame must still hold
// everything down to its next lots.
TEST(CreditShortfallInTheMainWindow, TheFrameStillShowsItsNextLotsWhole)
{
    QuayStyle::Apply(*qApp);
    FakeClockEngine* fake = nullptr;
    TMainWindowOptions options;
    options.ShowNewsletter = false;
    options.CreateEngine = [&fake] {
        auto engine = std::make_unique<TMainEngineOf<FakeClockEngine>>(std::make_unique<FakeClockEngine>());
        fake = &engine->Engine();
        return engine;
    };
    options.ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    TfrmMain window(std::move(options));
    window.show();
    ASSERT_NE(fake, nullptr);
    TClockInfo& clock = fake->Clock(ClockNr);
    clock.LotNumber = 42;
    clock.WeightTotal = 246;
    clock.StartPrice = 1250;
    clock.NextLots[0] = "ESPERANCA|CAVALA|1|A|INTEIRO|8|1605";
    fake->SetClockActive(ClockNr, "PENICHE", true);
    TClockFrame* frame = window.Clock1();
    frame->AssignClock(ClockNr);
    fake->NotifyAll(NotifyCode::Credit, QByteArray("2521.50|65535"));
    frame->layout()->activate();
    ASSERT_FALSE(frame->CreditShortfall()->isHidden());
    EXPECT_TRUE(frame->rect().contains(frame->NextLots()->geometry()));
    EXPECT_LE(frame->minimumSizeHint().height(), frame->height());
}

} // namespace
