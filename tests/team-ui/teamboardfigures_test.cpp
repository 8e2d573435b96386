// The office's figures without a server: what each shared order has been given by all desks
// together, each desk's presence and last purchase, and the CSV export's bytes.
#include "teamboardfigures.h"
#include "teamcluster.h"

#include <gtest/gtest.h>

namespace {

// Every date in these tests derives from this day, and Purchase's default time falls on it.
const QDate FiguresDay(2026, 12, 13);

// Species and time default to what Order's rule and FiguresDay match, so a case overrides one of
// them only to make a purchase miss.
TTeamPurchase Purchase(qint64 aId, const char* aDesk, int aBoxes, int aPrice, std::int64_t aWeightTenths,
                       const char* aSpecies = "Pescada", const char* aTime = "2026-12-13 10:31:02.125")
{
    TTeamPurchase purchase{aId, QString::fromLatin1(aDesk), MakeLine(QByteArray::number(aId).prepend("T-").constData(), aBoxes, aTime), {}};
    purchase.Line.Price = aPrice;
    purchase.Line.WeightTenths = aWeightTenths;
    purchase.Line.Species = aSpecies;
    return purchase;
}

// The rule's Id equals aId; the order starts on FiguresDay and sets no Until.
TTeamOrder Order(qint64 aId, TWatchOrder::TUnit aUnit, int aTotal)
{
    TTeamOrder order;
    order.Id = aId;
    order.Rule.Id = static_cast<int>(aId);
    order.Rule.Name = "Cliente A";
    order.Rule.Species = "Pescada";
    order.Rule.Size = "T2";
    TWatchOrder watchOrder;
    watchOrder.Unit = aUnit;
    watchOrder.Total = aTotal;
    watchOrder.Since = FiguresDay;
    order.Rule.Order = watchOrder;
    return order;
}

// Bought, Remaining and Overfilled are in the order's Unit: boxes, tenths of a kilogram or lots.
struct TOrderCase
{
    const char* Name;
    TWatchOrder::TUnit Unit;
    int Total;
    QList<TTeamPurchase> Purchases;
    std::int64_t Bought, Remaining, Overfilled;
    std::int32_t Average;
};

TEST(TeamBoardFigures, EachOrderCountsThePurchasesOfEveryDesk)
{
    // Worked: 4 boxes at 420 and 2 at 450 average (1680 + 900) / 6 = 430, not the plain mean of
    // 435; 100 kg is 1000 tenths, so 400 bought leaves 600; one purchase is one lot of 3; the
    // repeated Id 1 counts 4 once, leaving 2.
    const TOrderCase cases[] = {
        {"filled by two desks", TWatchOrder::TUnit::Boxes, 6,
         {Purchase(1, "desk_a", 4, 420, 400), Purchase(2, "desk_b", 2, 450, 200)}, 6, 0, 0, 430},
        {"overfilled when two desks bought the last boxes at once", TWatchOrder::TUnit::Boxes, 6,
         {Purchase(1, "desk_a", 4, 420, 400), Purchase(2, "desk_b", 4, 420, 400)}, 8, 0, 2, 420},
        {"kilograms in tenths", TWatchOrder::TUnit::Kilograms, 100,
         {Purchase(1, "desk_a", 4, 420, 400)}, 400, 600, 0, 420},
        {"whole lots", TWatchOrder::TUnit::Lots, 3,
         {Purchase(1, "desk_a", 4, 420, 400)}, 1, 2, 0, 420},
        {"another species counts for nothing", TWatchOrder::TUnit::Boxes, 6,
         {Purchase(1, "desk_a", 4, 420, 400, "Carapau")}, 0, 6, 0, 0},
        {"yesterday's purchase is not today's", TWatchOrder::TUnit::Boxes, 6,
         {Purchase(1, "desk_a", 4, 420, 400, "Pescada", "2026-12-12 10:31:02.125")}, 0, 6, 0, 0},
        {"a purchase read twice counts once", TWatchOrder::TUnit::Boxes, 6,
         {Purchase(1, "desk_a", 4, 420, 400), Purchase(1, "desk_a", 4, 420, 400)}, 4, 2, 0, 420},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTeamBoardFigures figures;
        figures.SetToday(FiguresDay);
        // Two reads, as a notification brings them: the second holds only what is new (or a resend).
        TTeamBoardRead first{true, FiguresDay, c.Purchases.mid(0, 1), {}, {Order(7, c.Unit, c.Total)}};
        // The second read gets the false flag and every purchase after the first; with a single
        // purchase it holds none, but it still carries the same order.
        TTeamBoardRead second{false, FiguresDay, c.Purchases.mid(1), {}, {Order(7, c.Unit, c.Total)}};
        figures.Apply(first);
        figures.Apply(second);
        const QList<TTeamBoardOrderRow> rows = figures.OrderRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].Id, 7);
        EXPECT_EQ(rows[0].Bought, c.Bought);
        EXPECT_EQ(rows[0].Remaining, c.Remaining);
        EXPECT_EQ(rows[0].Overfilled, c.Overfilled);
        EXPECT_EQ(rows[0].AveragePrice, c.Average);
    }
}

TEST(TeamBoardFigures, AnAutomaticBuyCountsForItsOwnOrder)
{
    // Two orders match the lot; the buy made for the second counts there, not for the first.
    TTeamOrder second = Order(8, TWatchOrder::TUnit::Boxes, 10);
    TTeamPurchase purchase = Purchase(1, "desk_a", 4, 420, 400);
    // OrderId ties the buy to order 8; order 7 also matches by species, size and day, yet it must
    // stay at 0.
    purchase.OrderId = 8;
    TTeamBoardFigures figures;
    figures.SetToday(FiguresDay);
    figures.Apply({true, FiguresDay, {purchase}, {}, {Order(7, TWatchOrder::TUnit::Boxes, 6), second}});
    const QList<TTeamBoardOrderRow> rows = figures.OrderRows();
    ASSERT_EQ(rows.size(), 2);
    // Rows follow the order list of the read: row 0 is order 7.
    EXPECT_EQ(rows[0].Bought, 0);
    EXPECT_EQ(rows[1].Bought, 4);
}

TEST(TeamBoardFigures, EachDeskShowsItsPresenceAndItsLastPurchaseToday)
{
    TTeamBoardFigures figures;
    figures.SetToday(FiguresDay);
    // desk_a was seen this morning and is online; desk_b was last seen a day earlier and is
    // offline.
    const QDateTime morning(FiguresDay, QTime(6, 0));
    TTeamBoardRead read{true, FiguresDay,
                        {Purchase(1, "desk_a", 4, 420, 400), Purchase(3, "desk_c", 1, 300, 100),
                         Purchase(2, "desk_a", 2, 450, 200)},
                        {{"desk_a", morning, true, "MATOS", "pc1"}, {"desk_b", morning.addDays(-1), false, "", "pc2"}},
                        {}};
    figures.Apply(read);
    const QList<TTeamBoardDeskRow> desks = figures.DeskRows();
    ASSERT_EQ(desks.size(), 3);
    EXPECT_EQ(desks[0].Login, "desk_a");
    EXPECT_TRUE(desks[0].Online);
    EXPECT_EQ(desks[0].Place, "MATOS");
    ASSERT_TRUE(desks[0].LastPurchase);
    // All three purchases share one time, so this cannot be decided by time.
    EXPECT_EQ(desks[0].LastPurchase->Id, 2) << "the newest, whatever order the rows came in";
    EXPECT_EQ(desks[1].Login, "desk_b");
    EXPECT_FALSE(desks[1].Online);
    // desk_b's place is empty, so its PC name is shown.
    EXPECT_EQ(desks[1].Place, "pc2") << "without a place, the PC it logged in from";
    EXPECT_FALSE(desks[1].LastPurchase);
    // A desk that bought but never said where it is: still listed, never logged in.
    EXPECT_EQ(desks[2].Login, "desk_c");
    EXPECT_FALSE(desks[2].Since.isValid());
    EXPECT_TRUE(desks[2].LastPurchase);

    // FiguresDay's list is in the server's order, oldest first.
    QList<qint64> ids;
    for (const TTeamPurchase& purchase : figures.TodayPurchases())
        ids.append(purchase.Id);
    // The read listed 1, 3, 2, but 1, 2, 3 is expected.
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3}));
}

TEST(TeamBoardFigures, AMultiDayOrderNeedsItsPurchasesFromItsFirstDay)
{
    TTeamOrder running = Order(7, TWatchOrder::TUnit::Boxes, 6);
    // This order runs from three days before to two days after FiguresDay.
    running.Rule.Order->Since = FiguresDay.addDays(-3);
    running.Rule.Order->Until = FiguresDay.addDays(2);
    TTeamOrder ended = running;
    ended.Rule.Order->Since = FiguresDay.addDays(-9);
    // This copy ended the day before FiguresDay.
    ended.Rule.Order->Until = FiguresDay.addDays(-1);
    TTeamOrder dayOrder = Order(9, TWatchOrder::TUnit::Boxes, 6);
    // A start twenty days back with no Until must not pull the first day back.
    dayOrder.Rule.Order->Since = FiguresDay.addDays(-20);
    EXPECT_EQ(TeamBoardFirstDay({dayOrder, ended}, FiguresDay), FiguresDay);
    // Neither the day order nor the ended one moves the first day, but the running one pulls it
    // back three days.
    EXPECT_EQ(TeamBoardFirstDay({dayOrder, ended, running}, FiguresDay), FiguresDay.addDays(-3));
}

TEST(TeamBoardFigures, TheExportKeepsTheHistorysConventions)
{
    struct TCase
    {
        const char* Name;
        TTeamPurchase Purchase;
        QByteArray Line;
    };
    TTeamPurchase plain = Purchase(1, "desk_a", 4, 420, 400);
    TTeamPurchase hostile = Purchase(2, "desk_b", 2, 1005, 125);
    // Surrounding spaces, a ';' and CR LF: the expected cell "MAR,IA  X" is trimmed, ';' becomes
    // ',', and CR and LF become a space each.
    hostile.Line.Vessel = " MAR;IA\r\nX ";
    hostile.Line.Species = "Pescada \xe9"; // Windows-1252 stays Windows-1252
    // Worked: 400 tenths is 40.00 kg and 420 is 4.20, so the total is 168.00; 125 tenths at 1005
    // gives 12.50 × 10.05 = 125.625, printed as 125.63. Each line ends in ';' and CRLF.
    const TCase cases[] = {
        {"plain", plain, "desk_a;13/12/2026 10:31:02;Lota de Matosinhos;T-1;MARIA;Pescada;T2;A;Inteiro;4;40.00;4.20;168.00;\r\n"},
        {"a separator or line break inside a cell cannot shift the columns", hostile,
         "desk_b;13/12/2026 10:31:02;Lota de Matosinhos;T-2;MAR,IA  X;Pescada \xe9;T2;A;Inteiro;2;12.50;10.05;125.63;\r\n"},
    };
    QByteArray all;
    QList<TTeamPurchase> purchases;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TeamBoardExportText({c.Purchase}), c.Line);
        all += c.Line;
        purchases.append(c.Purchase);
    }
    // Exporting several purchases must give exactly the one-purchase lines, joined in order.
    EXPECT_EQ(TeamBoardExportText(purchases), all) << "no heading line, one line per purchase";
}

} // namespace
