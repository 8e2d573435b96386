// Orders against purchases: which rule a purchase counts for, what remains across re-offers and
// clocks, commitments of buys on their way, the day's reset, and the journal that carries an
// automatic buy's rule and its lot across a restart.
#include "orderbook.h"
#include "orderjournal.h"
#include "purchasefile.h"
#include "watchrulefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDate Today(2026, 12, 13);

TWatchRule PescadaOrder(int aId, int aTotal, TWatchOrder::TUnit aUnit = TWatchOrder::TUnit::Boxes)
{
    TWatchRule rule;
    rule.Id = aId;
    rule.Name = "pescada " + QString::number(aId);
    rule.Species = "Pescada";
    rule.LimitPrice = 420;
    rule.AutoBuy = true;
    rule.Order = TWatchOrder{aUnit, aTotal, false, {}, {}, {}};
    return rule;
}

TOrderPurchase Bought(int aBoxes, std::int32_t aLot = 150, int aRuleId = 0, const QDate& aDay = Today,
                      const char* aSpecies = "PESCADA")
{
    TOrderPurchase purchase;
    purchase.Time = QDateTime(aDay, QTime(10, 0));
    purchase.ClockNr = 1;
    purchase.Reference = "R" + QByteArray::number(aLot) + "-" + QByteArray::number(aBoxes);
    purchase.Price = 400;
    purchase.Boxes = aBoxes;
    purchase.WeightTenths = aBoxes * 150;
    purchase.Lot = {aSpecies, "T2", "A", "Inteiro", "Mar Azul", "Lota de Matosinhos", "MATOS"};
    purchase.LotNumber = aLot;
    purchase.RuleId = aRuleId;
    return purchase;
}

QByteArray Lot(std::int32_t aLot)
{
    return OrderLotKey("Mar Azul", aLot, Today);
}

TEST(OrderBook, AnOrderOfFourBoxesIsFilledAcrossReOffersOfOneLot)
{
    TOrderBook book;
    book.SetToday(Today);
    book.SetRules({PescadaOrder(1, 4)});
    EXPECT_EQ(book.Room(0, Lot(150)).Remaining, 4);
    book.Commit(1, {1, Lot(150), 2, 300, 120'000});
    EXPECT_EQ(book.Room(0, Lot(150)).Remaining, 2); // a buy on its way holds its boxes
    int ruleId = 0;
    ASSERT_TRUE(book.Settle(1, &ruleId));
    book.Add(Bought(2, 150, ruleId));
    EXPECT_EQ(book.Room(0, Lot(150)).Remaining, 2);
    book.Add(Bought(2, 150)); // the re-offer, bought by key: it counts too
    EXPECT_EQ(book.Room(0, Lot(150)).Remaining, 0);
    const TOrderProgress progress = book.Progress(1);
    EXPECT_EQ(progress.Boxes, 4);
    EXPECT_EQ(progress.Lots, 1);
    EXPECT_EQ(progress.Spent, 4 * 150 * 400);
    EXPECT_EQ(progress.AveragePrice(), 400);
    EXPECT_EQ(progress.AutoBuysToday.size(), 1);
}

TEST(OrderBook, APurchaseCountsOnceForTheRuleThatBoughtItOrTheFirstMatchingRule)
{
    TOrderBook book;
    book.SetToday(Today);
    TWatchRule off = PescadaOrder(7, 10);
    off.Active = false;
    TWatchRule watchOnly = PescadaOrder(8, 10);
    watchOnly.Order.reset(); // no order: it only watches
    book.SetRules({off, watchOnly, PescadaOrder(1, 10), PescadaOrder(2, 10)});
    book.Add(Bought(3));          // a key buy: the first active order that matches
    book.Add(Bought(2, 151, 2));  // an automatic buy of rule 2: rule 2, though rule 1 matches first
    book.Add(Bought(5, 152, 99)); // a rule since deleted: the first matching order
    EXPECT_EQ(book.Progress(1).Boxes, 8);
    EXPECT_EQ(book.Progress(2).Boxes, 2);
    EXPECT_EQ(book.Progress(7).Boxes, 0);
    EXPECT_EQ(book.Progress(8).Boxes, 0);
    book.Add(Bought(4, 153, 0, Today, "CARAPAU")); // matches nothing: counts for nothing
    EXPECT_EQ(book.Progress(1).Boxes + book.Progress(2).Boxes, 10);
}

// The firm's orders on a team desk: what remains counts every desk's purchases once, whichever
// copy (the desk's own, still on its way, or the server's) came first.
TEST(OrderBook, ASharedOrderCountsEveryPurchaseOfTheFirmOnce)
{
    struct TStep
    {
        bool Own;        // this desk's purchase; else the server's copy of one
        int Boxes;
        const char* Reference;
        std::int64_t Remaining; // of the order of 6 boxes, after the step
        bool HallKnown = true;  // false: an own line whose hall the order journal lost
    };
    struct TCase
    {
        const char* Name;
        bool Shared;
        QList<TStep> Steps;
    };
    const QList<TCase> cases = {
        {"own purchase pending, then arriving from the server",
         true, {{true, 2, "R1", 4}, {false, 2, "R1", 4}}},
        {"the server's copy first, then the desk's own line",
         true, {{false, 2, "R1", 4}, {true, 2, "R1", 4}}},
        {"an own line without its hall, and the server's copy with it",
         true, {{true, 2, " R6 ", 4, false}, {false, 2, "R6", 4}}},
        {"another desk's purchase lowers the remainder",
         true, {{false, 3, "R2", 3}, {true, 1, "R3", 2}}},
        {"two desks buying the last boxes at once overfill it",
         true, {{true, 4, "R4", 2}, {false, 4, "R5", -2}, {false, 4, "R4", -2}}},
        {"no team: only the desk's own purchases, as ever",
         false, {{true, 2, "R1", 4}, {false, 3, "R2", 4}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrderBook book;
        book.SetToday(Today);
        TWatchRule firm = PescadaOrder(c.Shared ? SharedRuleId(7) : 1, 6);
        firm.Shared = c.Shared;
        TWatchRule own = PescadaOrder(2, 10);
        own.Species = "Carapau"; // the desk's own order, for another fish
        book.SetRules({own, firm});
        QList<TOrderPurchase> fromServer;
        for (const TStep& step : c.Steps) {
            TOrderPurchase purchase = Bought(step.Boxes, 150);
            purchase.Reference = step.Reference;
            if (!step.HallKnown)
                purchase.Lot.AuctionName = purchase.Lot.AuctionShortName = QString();
            if (step.Own) {
                book.Add(purchase);
            } else {
                fromServer.append(purchase);
                book.AddFirmPurchases({purchase});
            }
            EXPECT_EQ(book.Room(1, Lot(150)).Remaining, step.Remaining) << step.Reference;
        }
        EXPECT_EQ(book.Progress(2).Boxes, 0);
        // Read again from scratch (a reconnection, a restart): the same figure.
        const std::int64_t live = book.Room(1, Lot(150)).Remaining;
        book.SetFirmPurchases(fromServer);
        EXPECT_EQ(book.Room(1, Lot(150)).Remaining, live);
    }
}

TEST(OrderBook, AnAutomaticBuyForASharedOrderCountsForItAloneAndAnotherDesksBuyBySharedOrder)
{
    TOrderBook book;
    book.SetToday(Today);
    TWatchRule first = PescadaOrder(SharedRuleId(1), 10);
    first.Shared = true;
    TWatchRule second = PescadaOrder(SharedRuleId(2), 10);
    second.Shared = true;
    book.SetRules({PescadaOrder(1, 10), first, second});
    book.Add(Bought(2, 150, SharedRuleId(2))); // this desk's automatic buy for the second order
    TOrderPurchase other = Bought(3, 151, SharedRuleId(2)); // another desk's, with its order
    TOrderPurchase byKey = Bought(4, 152);                   // another desk's key buy
    book.AddFirmPurchases({other, byKey});
    EXPECT_EQ(book.Progress(1).Boxes, 0); // the desk's own order has none of the firm's buys
    EXPECT_EQ(book.Progress(SharedRuleId(1)).Boxes, 4);
    EXPECT_EQ(book.Progress(SharedRuleId(2)).Boxes, 5);
    EXPECT_EQ(book.Progress(SharedRuleId(2)).AutoBuysToday.size(), 1); // the desk's own only
    EXPECT_EQ(book.AutoSpentToday(), 2 * 150 * 400);                    // likewise its daily budget
    book.Clear(); // a logout: the firm's purchases stay for the next login
    EXPECT_EQ(book.Progress(SharedRuleId(2)).Boxes, 3);
}

TEST(OrderBook, KilogramsWholeLotsAndTheCapPerLot)
{
    TOrderBook book;
    book.SetToday(Today);
    TWatchRule kilos = PescadaOrder(1, 100, TWatchOrder::TUnit::Kilograms);
    kilos.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 3}; // at most 3 boxes a lot
    book.SetRules({kilos});
    book.Add(Bought(2, 150));
    EXPECT_EQ(book.Room(0, Lot(150)).Remaining, 1000 - 300); // tenths of a kilogram
    EXPECT_EQ(book.Room(0, Lot(150)).LotBoxesLeft, 1);
    EXPECT_EQ(book.Room(0, Lot(151)).LotBoxesLeft, 3);

    TWatchRule lots = PescadaOrder(2, 2, TWatchOrder::TUnit::Lots);
    book.SetRules({lots});
    EXPECT_TRUE(book.Room(0, Lot(150)).LotBought); // a re-offer of a lot it has is not bought again
    EXPECT_FALSE(book.Room(0, Lot(151)).LotBought);
    EXPECT_EQ(book.Room(0, Lot(151)).Remaining, 1);
    book.Commit(2, {2, Lot(151), 4, 600, 0});
    EXPECT_EQ(book.Room(0, Lot(152)).Remaining, 0); // the second lot is on its way
    EXPECT_TRUE(book.Room(0, Lot(151)).LotBought);
}

TEST(OrderBook, CommitmentsOfTwoClocksShareOneOrderBudgetAndCredit)
{
    TOrderBook book;
    book.SetToday(Today);
    TWatchRule rule = PescadaOrder(1, 5);
    rule.Order->Budget = 100'00; // 100.00
    book.SetRules({rule});
    book.Commit(1, {1, Lot(150), 3, 450, 30'000});
    book.Commit(2, {1, Lot(201), 2, 300, 40'000});
    const TOrderRoom room = book.Room(0, Lot(300));
    EXPECT_EQ(room.Remaining, 0);
    EXPECT_EQ(room.BudgetLeft, 100'000 - 70'000);
    EXPECT_EQ(book.Committed(), 70'000);
    EXPECT_EQ(book.AutoSpentToday(), 70'000);
    book.Settle(2); // clock 2 went on without a sale
    EXPECT_EQ(book.Room(0, Lot(300)).Remaining, 2);
    EXPECT_FALSE(book.Settle(2));
}

TEST(OrderBook, ATodaysOrderStartsAgainTomorrowAndAnOrderUntilADateEnds)
{
    TOrderBook book;
    book.SetToday(Today);
    TWatchRule daily = PescadaOrder(1, 4);
    TWatchRule until = PescadaOrder(2, 4);
    until.Species = "Carapau";
    until.Order->Since = Today.addDays(-1);
    until.Order->Until = Today.addDays(1);
    book.SetRules({daily, until});
    book.SetPurchases({Bought(4), Bought(1, 160, 0, Today.addDays(-1), "Carapau"),
                       Bought(1, 161, 0, Today.addDays(-2), "Carapau"), Bought(2, 162, 2, Today)});
    EXPECT_EQ(book.Room(0, Lot(1)).Remaining, 0);
    EXPECT_EQ(book.Room(1, Lot(1)).Remaining, 4 - 1 - 2); // not the purchase before Since
    EXPECT_EQ(book.AutoSpentToday(), 2 * 150 * 400);
    book.SetToday(Today.addDays(1));
    EXPECT_EQ(book.Room(0, Lot(1)).Remaining, 4);
    EXPECT_EQ(book.AutoSpentToday(), 0);
    EXPECT_FALSE(book.Room(1, Lot(1)).Ended);
    book.SetToday(Today.addDays(2));
    EXPECT_TRUE(book.Room(1, Lot(1)).Ended);
}

TEST(OrderJournal, ARestartCountsTheSamePurchasesForTheSameRules)
{
    QTemporaryDir data;
    const QString folder = data.path() + '/';
    const TOrderJournal journal(folder, "DEMO");
    const TPurchaseFile file(folder, "DEMO");
    file.CreateFolder();
    QList<TOrderPurchase> made = {Bought(2, 150, 2), Bought(2, 150), Bought(1, 151)};
    made[1].Reference = "R150-second";
    made[2].Lot.AuctionName = "Lota; de Peniche"; // a separator in a peer's text stays one field
    for (const TOrderPurchase& purchase : made) {
        file.Append(QList<QByteArray>{QByteArray::number(purchase.ClockNr), purchase.Reference, "412",
                                      QByteArray::number(purchase.Price), FormatPurchaseTime(purchase.Time),
                                      QByteArray::number(purchase.Boxes), "Mar Azul", "PESCADA", "T2", "A", "Inteiro",
                                      QByteArray::number(purchase.WeightTenths)}
                        .join(';'));
        journal.Append(purchase);
    }
    file.Append("1;R9;412;1e308;13/12/2026 11:00:00;2;Mar Azul;PESCADA;T2;A;Inteiro;300"); // counts for nothing
    file.Append("1;R10;412;400;13/12/2026 11:00:00;2;Mar Azul;PESCADA;T2;A;Inteiro;300"); // no journal line

    int unreadable = 0;
    const QList<TOrderPurchase> read = journal.ReadPurchases(unreadable);
    EXPECT_EQ(unreadable, 1);
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].RuleId, 2);
    EXPECT_EQ(read[0].LotNumber, 150);
    EXPECT_EQ(read[0].Lot.AuctionName, "Lota de Matosinhos");
    EXPECT_EQ(read[2].Lot.AuctionName, "Lota, de Peniche");
    EXPECT_EQ(read[3].LotNumber, 0);
    EXPECT_TRUE(read[3].Lot.AuctionName.isEmpty());

    TWatchRule matosinhos = PescadaOrder(1, 20);
    matosinhos.Auction = "Lota de Matosinhos";
    TOrderBook book;
    book.SetToday(Today);
    book.SetRules({matosinhos, PescadaOrder(2, 20)});
    book.SetPurchases(read);
    EXPECT_EQ(book.Progress(2).Boxes, 2 + 1);     // the automatic buy for its own rule; the key buy at Peniche
    EXPECT_EQ(book.Progress(1).Boxes, 2 + 2);     // the key buy at Matosinhos; the one of unknown hall counts too
}

TEST(WatchRuleOrders, AnOlderAmountReadsAsAnOrderOfThatManyBoxesPerLotAndInAll)
{
    const QByteArray older = "[WATCH]\r\nRules=2\r\n[RULE1]\r\nName=p\r\nSpecies=Pescada\r\nLimit=4.20\r\nAmount=2\r\n"
                             "AutoBuy=1\r\n[RULE2]\r\nName=w\r\nAmount=ALL\r\n";
    TWatchProblem problem;
    int upgraded = 0;
    std::optional<QList<TWatchRule>> rules = ParseWatchRules(older, problem, upgraded);
    ASSERT_TRUE(rules) << problem.English().toStdString();
    EXPECT_EQ(upgraded, 2);
    EXPECT_EQ((*rules)[0].Order, (TWatchOrder{TWatchOrder::TUnit::Boxes, 2, false, {}, {}, {}}));
    EXPECT_EQ((*rules)[0].Amount, (TWatchAmount{TWatchAmount::TKind::Boxes, 2}));
    EXPECT_EQ((*rules)[1].Order->Unit, TWatchOrder::TUnit::Lots);
    EXPECT_EQ((*rules)[1].Order->Total, 1);

    AssignRuleIds(*rules);
    (*rules)[1].Order = TWatchOrder{TWatchOrder::TUnit::Kilograms, 250, true, QDate(2026, 12, 31), Today, 800'00};
    const QByteArray written = SerialiseWatchRules(*rules);
    EXPECT_FALSE(written.contains("Amount=")); // an older program reads the rule as one that cannot buy
    const std::optional<QList<TWatchRule>> again = ParseWatchRules(written, problem, upgraded);
    ASSERT_TRUE(again);
    EXPECT_EQ(upgraded, 0);
    EXPECT_EQ(*again, *rules);
    EXPECT_EQ((*again)[0].Id, 1);
    EXPECT_EQ((*again)[1].Id, 2);

    for (const QByteArray total : {"0", "-5", "1000001", "x"}) {
        QByteArray bad = written;
        bad.replace("Total=250", "Total=" + total);
        EXPECT_FALSE(ParseWatchRules(bad, problem, upgraded)) << total.constData();
        EXPECT_EQ(problem.Kind, TWatchProblem::TKind::NoOrder) << total.constData();
    }
}

} // namespace
