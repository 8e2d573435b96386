// The watch list on the main window's frames: what a clock frame and the selector show for a lot
// that an active rule matches, armed or not, and how the price changes its look at the limit.
#include "autobuyer.h"
#include "clocktile.h"
#include "frameshot.h"
#include "quaystyle.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "readableparamname.h"
#include "watchlink.h"
#include "watchlist.h"
#include "watchruleswindow.h"
#include "watchtexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <QDir>
#include <QLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FrameHost final : public IAutoBuyHost
{
public:
    bool IsLoggedIn() const override { return true; }
    bool IsClockInFrame(int aClockNr) const override { return aClockNr == 2; }
    int CurrentClock() const override { return 2; }
    bool IsPriceRunning(int) const override { return false; }
    int FrameSubBuyer(int) const override { return 412; }
    std::optional<double> AvailableCredit() const override { return Credit; }
    std::optional<double> Credit = 100000.0;
    bool BuyNow(int, int, int) override { return false; }
};

TWatchRule Pescada()
{
    TWatchRule rule;
    rule.Name = "pescada";
    rule.Species = "pescada";
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 3};
    return rule;
}

TClockInfo LotOn2(const QByteArray& aSpecies, std::int32_t aPrice)
{
    TClockInfo clock;
    clock.ClockNr = 2;
    clock.AuctionName = "Lota de Peniche";
    clock.LotCheckID = "CHK1";
    clock.LotNumber = 102;
    clock.BuyerID = "412";
    clock.BoxesToSell = 4;
    clock.Weight = 10.0;
    clock.Species = aSpecies;
    clock.Size = "T2";
    clock.StartPrice = aPrice;
    clock.CurrentPrice = aPrice;
    clock.NextLots[1] = "Mar Azul|Pescada|T1|E|Inteiro|4|40";
    clock.NextLots[2] = "Mar Azul|Polvo|T1|E|Inteiro|4|40";
    return clock;
}

struct TMarkCase
{
    const char* What;
    std::function<void(TWatchRule&)> Rule;
    bool Armed;
    QByteArray Species;
    std::int32_t Price;
    QString Mark;      // the text beside the price; empty: hidden
    QString MarkLook;
    QString PriceLook;
    bool TileMarked;
};

class WatchMarks : public testing::TestWithParam<TMarkCase>
{};

TEST_P(WatchMarks, FrameAndTileShowTheWatchedLot)
{
    const TMarkCase& mark = GetParam();
    QTemporaryDir folder;
    FrameHost host;
    TClockFrame frame;
    TClockSelectorFrame selector;
    TWatchLink link(host, {[&] { return folder.path() + '/'; }, [] { return QByteArray("DEMO"); }}, {&frame},
                    &selector, LanguageIndex::English, nullptr);
    link.Notify(NotifyCode::LoggedIn, true);
    TWatchRule rule = Pescada();
    if (mark.Rule)
        mark.Rule(rule);
    link.List().Store().Replace({rule});
    if (mark.Armed)
        link.List().Arming().Arm();
    selector.ClockStateChanged(2, "Lota de Peniche", true);
    frame.AssignClock(2);

    const TClockInfo lot = LotOn2(mark.Species, mark.Price);
    for (IClockEventListener* listener : link.EventListeners())
        listener->LotAnnounced(lot);
    frame.ShowClockInfo(lot);

    EXPECT_EQ(frame.WatchMark()->isVisibleTo(&frame), !mark.Mark.isEmpty()) << mark.What;
    if (!mark.Mark.isEmpty()) {
        EXPECT_EQ(frame.WatchMark()->text(), mark.Mark) << mark.What;
        EXPECT_EQ(QuayStyle::Look(frame.WatchMark()), mark.MarkLook) << mark.What;
    }
    EXPECT_EQ(QuayStyle::Look(frame.Price()), mark.PriceLook) << mark.What;
    EXPECT_EQ(selector.IsClockMarked(2), mark.TileMarked) << mark.What;
    EXPECT_EQ(QuayStyle::Look(selector.Tile(1)), mark.TileMarked ? "watched" : "plain") << mark.What;
    // The coming Pescada is marked in the grid while its rule is on, whatever lot is on the clock.
    EXPECT_EQ(frame.NextLots()->item(1, 1)->data(Qt::BackgroundRole).isValid(), rule.Active) << mark.What;
    EXPECT_FALSE(frame.NextLots()->item(2, 1)->data(Qt::BackgroundRole).isValid()) << mark.What;

    // Esc (the link's disarm) takes the armed mark away at once; the limit stays in sight.
    link.Disarm();
    if (!mark.Mark.isEmpty()) {
        EXPECT_EQ(QuayStyle::Look(frame.WatchMark()), "watched") << mark.What;
    }
    link.Notify(NotifyCode::LoggedIn, false);
    EXPECT_FALSE(frame.WatchMark()->isVisibleTo(&frame)) << mark.What;
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchMarks, testing::Values(
    TMarkCase{"a watched lot above its limit", {}, false, "PESCADA", 480, "limit 4.20 - 3 bx left", "watched", "plain", true},
    TMarkCase{"at the limit the price changes its look", {}, false, "Pescada", 420, "limit 4.20 - 3 bx left", "watched",
              "atLimit", true},
    TMarkCase{"below it too", {}, false, "pescada ", 415, "limit 4.20 - 3 bx left", "watched", "atLimit", true},
    TMarkCase{"an armed auto-buy rule says AUTO and what remains", [](TWatchRule& r) { r.AutoBuy = true; }, true,
              "PESCADA", 480, "AUTO 4.20 - 3 bx left", "armed", "plain", true},
    TMarkCase{"an armed rule that cannot buy says why, and the price keeps its look",
              [](TWatchRule& r) { r.AutoBuy = true; r.SubBuyer = 999; }, true, "PESCADA", 415, "AUTO: no buyer",
              "watched", "plain", true},
    TMarkCase{"a rule without an order only watches", [](TWatchRule& r) { r.Amount.reset(); }, false, "PESCADA", 480,
              "limit 4.20", "watched", "plain", true},
    TMarkCase{"auto-buy on but not armed is only a limit", [](TWatchRule& r) { r.AutoBuy = true; }, false, "PESCADA",
              480, "limit 4.20 - 3 bx left", "watched", "plain", true},
    TMarkCase{"a rule without a limit marks the tile only", [](TWatchRule& r) { r.LimitPrice.reset(); }, false,
              "PESCADA", 480, "", "", "plain", true},
    TMarkCase{"another fish is not marked", {}, false, "POLVO", 300, "", "", "plain", false},
    TMarkCase{"a rule switched off is not marked", [](TWatchRule& r) { r.Active = false; }, false, "PESCADA", 400, "",
              "", "plain", false}), testsupport::ReadableParamName);

// The armed mark follows the credit: it waits for the auction's figure, says when the credit is
// short of the buy at the limit, and promises the buy again once the credit allows it.
TEST(WatchMarksCredit, TheArmedMarkSaysWhenTheCreditStopsTheBuy)
{
    QTemporaryDir folder;
    FrameHost host;
    host.Credit.reset();
    TClockFrame frame;
    TClockSelectorFrame selector;
    TWatchLink link(host, {[&] { return folder.path() + '/'; }, [] { return QByteArray("DEMO"); }}, {&frame},
                    &selector, LanguageIndex::Portuguese, nullptr);
    link.Notify(NotifyCode::LoggedIn, true);
    TWatchRule rule = Pescada();
    rule.AutoBuy = true;
    link.List().Store().Replace({rule});
    link.List().Arming().Arm();
    selector.ClockStateChanged(2, "Lota de Peniche", true);
    frame.AssignClock(2);
    const TClockInfo lot = LotOn2("PESCADA", 480);
    for (IClockEventListener* listener : link.EventListeners())
        listener->LotAnnounced(lot);
    frame.ShowClockInfo(lot);
    EXPECT_EQ(frame.WatchMark()->text(), QString::fromUtf8("AUTO: à espera do crédito"));

    host.Credit = 125.99; // 3 boxes of 10 kg at 4.20 cost 126.00
    link.Notify(NotifyCode::Credit, QByteArray("125.99|255"));
    EXPECT_EQ(frame.WatchMark()->text(), QString::fromUtf8("AUTO: sem crédito"));
    EXPECT_EQ(QuayStyle::Look(frame.WatchMark()), "watched");
    if (!qEnvironmentVariable("QUAYDESK_SHOT_DIR").isEmpty()) {
        QuayStyle::Apply(*qApp); // as the buyer sees it
        TClockInfo shown = lot;
        shown.Vessel = "Mar Azul";
        shown.Quality = "A";
        shown.Presentation = "Inteiro";
        shown.WeightTotal = 40.0;
        frame.ShowClockInfo(shown);
        frame.Notify(NotifyCode::Price, 415); // at the limit: the price keeps its colour, no buy is promised
        frame.resize(458, 390);
        ShootFrame(frame, "clockframe-auto-nocredit.png");
    }

    host.Credit = 126.00;
    link.Notify(NotifyCode::Credit, QByteArray("126.00|32768"));
    EXPECT_EQ(frame.WatchMark()->text(), "AUTO 4.20 - faltam 3 cx");
    EXPECT_EQ(QuayStyle::Look(frame.WatchMark()), "armed");
}

// "Watch lots like this" on the frame's lot and on a next-lot row: the rules window opens with a
// new rule made from that lot.
TEST(WatchLotLike, OpensTheRulesWindowWithTheLotFilledIn)
{
    const struct
    {
        int Row;
        QString Species;
        QString Size;
    } cases[] = {{-1, "PESCADA", "T2"}, {1, "Pescada", "T1"}, {2, "Polvo", "T1"}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        FrameHost host;
        TClockFrame frame;
        TClockSelectorFrame selector;
        TWatchLink link(host, {[&] { return folder.path() + '/'; }, [] { return QByteArray("DEMO"); }}, {&frame},
                        &selector, LanguageIndex::English, nullptr);
        link.Notify(NotifyCode::LoggedIn, true);
        frame.AssignClock(2);
        const TClockInfo lot = LotOn2("PESCADA", 480);
        link.LotAnnounced(lot);
        frame.ShowClockInfo(lot);

        QString species, size;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TWatchRulesWindow*>(QApplication::activeModalWidget());
            if (window == nullptr)
                return;
            species = window->edSpecies->text();
            size = window->edSize->text();
            window->reject();
        });
        frame.WatchLot(c.Row);
        EXPECT_EQ(species, c.Species) << c.Row;
        EXPECT_EQ(size, c.Size) << c.Row;
    }
}

} // namespace

namespace {

// Every mark the frame can show, in every language, fits beside the longest credit warning in the
// frame's slot of the main window, and a mark never narrows the price box.
TEST(WatchMarkRoom, EveryMarkFitsWholeAndLeavesThePriceBoxAlone)
{
    QuayStyle::Apply(*qApp); // the mark's own font, as the buyer sees it
    TClockFrame frame;
    frame.resize(448, 390);
    frame.show();
    // The longest credit warning beside it: a heavy lot at the highest price, no credit at all.
    frame.Notify(10, 99999.9);
    frame.Notify(NotifyCode::Credit, QByteArray("-9000000000000.00|255"));
    frame.Notify(NotifyCode::Price, 99999);
    frame.layout()->activate();
    const int priceWidth = frame.Price()->width();
    TWatchOrder kilograms;
    kilograms.Unit = TWatchOrder::TUnit::Kilograms;
    for (int language : {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese}) {
        QStringList marks = {ArmedLimitText(99999, OrderRemainingText(kilograms, 9'999'995, language))};
        for (int reason = 0; reason <= static_cast<int>(TAutoBuyReason::DailyBudgetSpent); ++reason) {
            if (const QString text = AutoBuyNotReadyText(static_cast<TAutoBuyReason>(reason), language); !text.isEmpty())
                marks.append(text);
        }
        for (const QString& mark : marks) {
            frame.SetWatchMark(mark, 420, false);
            frame.layout()->activate();
            const QLabel* label = frame.WatchMark();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(mark)) << mark.toStdString();
            EXPECT_EQ(frame.Price()->width(), priceWidth) << mark.toStdString();
            if (!frame.CreditShortfall()->isHidden()) {
                EXPECT_FALSE(label->geometry().intersects(frame.CreditShortfall()->geometry())) << mark.toStdString();
            }
        }
    }
}

} // namespace
