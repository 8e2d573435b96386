// End to end without a display: the real clock engine and communication module, with a recording
// listener in place of a clock frame, log in to the simulator's server and gateway on a private
// loopback pair, follow a clock and buy; a buy beyond the credit refused; a refused password; a
// gateway that drops every line; the market memory recording what others buy.
#include "creditrules.h"
#include "marketrecorder.h"
#include "purchasefile.h"
#include "simendtoend.h"

#include <atomic>
#include <optional>

namespace {

using namespace simdesk;

TEST_F(SimEndToEnd, TheBuyerFollowsAClockBuysTheLotOnScreenAndFindsThePurchaseAndTheCredit)
{
    StartSim(0);
    LogIn("DEMO", "demo1234");
    ASSERT_TRUE(WaitFor([&] { return LoggedInAtGateway(); })) << SimLog().constData();
    EXPECT_EQ(States().first(6), (QList<int>{0, 1, 2, 3, 7, 8})) << "server first, then the gateway it names";
    EXPECT_EQ(comm->GatewayIP(), gatewayIP);

    // The clocks the server announced, by hall name.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& change : listener.StateChanges)
            if (change.ClockNr == 1 && change.Active && change.AuctionName == "Lota de Matosinhos")
                return true;
        return false;
    }));
    // Credit from the server's balance: limit 50000.00, 42000.00 available.
    ASSERT_TRUE(WaitFor([&] { return !listener.Values(NotifyCode::Credit).isEmpty(); }));
    EXPECT_DOUBLE_EQ(engine->CreditLimit(), 50000.0);
    EXPECT_DOUBLE_EQ(engine->OpenCredit(), 42000.0);

    engine->ActivateClock(1, &listener);
    EXPECT_EQ(engine->CurrentClock(), 1);
    EXPECT_EQ(listener.Values(NotifyCode::CurrentClock).last(), "1");
    EXPECT_EQ(listener.Values(NotifyCode::CurrentAuctionName).last(), "Lota de Matosinhos");

    // The buyer buttons: the buyer's own number first, the refused sub-buyer bracketed.
    ASSERT_TRUE(WaitFor([&] { return listener.Values(NotifyCode::Subnumbers).contains("412|4121|(4122)"); }))
        << listener.Values(NotifyCode::Subnumbers).join(' ').constData();
    const int buyerNr = engine->Clock(1).BuyerID.Text().toInt();
    ASSERT_EQ(buyerNr, 412);
    engine->SetSubnumber(&listener, buyerNr);

    // A lot on the clock and its price running down on screen, well above its minimum.
    qsizetype shown = -1;
    qsizetype lotMark = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (listener.Shown.size() != shown) {
            shown = listener.Shown.size();
            lotMark = listener.Notifications.size();
        }
        if (shown == 0 || listener.Shown.last().LotNumber == 0)
            return false;
        const TClockInfo& lot = listener.Shown.last();
        const QList<QByteArray> prices = ValuesFrom(listener, NotifyCode::Price, lotMark);
        return prices.size() >= 3 && prices.last().toInt() < prices[prices.size() - 2].toInt()
               && prices.first().toInt() < lot.StartPrice
               && prices.last().toInt() > lot.MinimumPrice + (lot.StartPrice - lot.MinimumPrice) / 4;
    }, 20000)) << SimLog().constData();
    const TClockInfo lot = listener.Shown.last();
    ASSERT_EQ(engine->Clock(1).LotNumber, lot.LotNumber);
    const qsizetype buyMark = listener.Notifications.size();
    const double creditBefore = engine->OpenCredit();

    EXPECT_TRUE(engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier)); // one box
    const QByteArray onScreen = ValuesFrom(listener, NotifyCode::Price, lotMark).last();
    const int price = onScreen.toInt();
    EXPECT_EQ(engine->Clock(1).CurrentPrice, price);

    // "ba": the clock stops at the buyer's price, bought by buyer 412 on this line.
    ASSERT_TRUE(WaitFor([&] {
        return HasRun(listener, buyMark,
                      {{NotifyCode::Price, onScreen}, {NotifyCode::BuyerNumber, "412"}, {NotifyCode::BuyerType, "I"}});
    })) << SimLog().constData();
    // "TR": one box at that price, the purchase line and the credit.
    ASSERT_TRUE(WaitFor([&] { return !ValuesFrom(listener, NotifyCode::Purchase, buyMark).isEmpty(); }))
        << SimLog().constData();
    EXPECT_TRUE(HasRun(listener, buyMark,
                       {{NotifyCode::BoxesBought, "1"}, {NotifyCode::Price, onScreen}, {NotifyCode::BuyerNumber, "412"}}));
    const QList<QByteArray> purchases = ValuesFrom(listener, NotifyCode::Purchase, buyMark);
    ASSERT_EQ(purchases.size(), 1);

    // The gateway sold exactly that: one box of the lot on screen at the price on screen.
    const TSimClock* simClock = sim->Gateway().Clock(1);
    ASSERT_TRUE(simClock);
    ASSERT_EQ(simClock->Sales().size(), 1);
    const TSimSale sale = simClock->Sales().first();
    EXPECT_EQ(sale.Login, "DEMO");
    EXPECT_EQ(sale.KoperID, "I412");
    EXPECT_EQ(sale.Lot, lot.LotNumber);
    EXPECT_EQ(sale.Price, price);
    EXPECT_EQ(sale.Boxes, 1);

    // The purchase file holds the line, with the lot's description.
    QFile file(DataFolderPath() + "TRANSACTIONS/DEMO/transactions.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QList<QByteArray> fields = SplitPurchaseLine(lines[0].trimmed());
    ASSERT_EQ(fields.size(), PurchaseField::Count) << lines[0].constData();
    EXPECT_EQ(fields[PurchaseField::ClockNr], "1");
    EXPECT_EQ(fields[PurchaseField::BuyerNr], "412");
    EXPECT_EQ(fields[PurchaseField::Price].toInt(), price);
    EXPECT_EQ(fields[PurchaseField::Boxes], "1");
    EXPECT_EQ(fields[PurchaseField::Vessel], lot.Vessel.Text());
    EXPECT_EQ(fields[PurchaseField::Species], lot.Species.Text());
    EXPECT_EQ(fields[PurchaseField::TotalWeight].toInt(), sale.TotalWeight);

    // Bought after the last invoice of its auction, so it is off the available credit.
    const double creditAfter = creditBefore - price / 100.0 * sale.TotalWeight / 10.0;
    EXPECT_DOUBLE_EQ(engine->OpenCredit(), creditAfter);
    const QList<QByteArray> credits = ValuesFrom(listener, NotifyCode::Credit, buyMark);
    ASSERT_FALSE(credits.isEmpty());
    EXPECT_TRUE(credits.last().startsWith(FormatCreditAmount(creditAfter) + '|')) << credits.last().constData();
}

// "0.00" from hundredths.
QByteArray Money(qint64 aCents)
{
    return QByteArray::number(aCents / 100) + '.' + QByteArray::number(aCents % 100).rightJustified(2, '0');
}

// BUYER2 has 1000.00 in the demo. A whole lot costs more: quaysim refuses it, tells him why, sells
// nothing and runs the offer on; a box he can pay for later comes off the desk's credit and
// quaysim's alike.
TEST_F(SimEndToEnd, ABuyBeyondTheCreditIsRefusedTheBuyerReadsWhyAndTheClockRunsOn)
{
    StartSim(4);
    LogIn("BUYER2", "buyer2pass");
    ASSERT_TRUE(WaitFor([&] { return LoggedInAtGateway(); })) << SimLog().constData();
    ASSERT_TRUE(WaitFor([&] { return !listener.Values(NotifyCode::Credit).isEmpty(); }));
    EXPECT_DOUBLE_EQ(engine->OpenCredit(), 1000.0);
    EXPECT_EQ(sim->Gateway().CreditLines().Left("BUYER2"), 1000 * 1000);

    engine->ActivateClock(1, &listener);
    ASSERT_TRUE(WaitFor([&] { return engine->Clock(1).BuyerID.Text() == "517"; }))
        << listener.Values(NotifyCode::Subnumbers).join(' ').constData();
    engine->SetSubnumber(&listener, 517);

    const TSimClock* simClock = sim->Gateway().Clock(1);
    ASSERT_TRUE(simClock);
    // Waits for a lot running on screen, falling, well above its minimum, for which aWanted holds
    // at the price on screen; answers that price.
    auto runningLot = [&](const std::function<bool(int aPrice, const TSimLot& aLot)>& aWanted) {
        qsizetype shown = -1;
        qsizetype lotMark = 0;
        int price = 0;
        const bool found = WaitFor([&] {
            if (listener.Shown.size() != shown) {
                shown = listener.Shown.size();
                lotMark = listener.Notifications.size();
            }
            const TSimLot* lot = simClock->CurrentLot();
            if (shown == 0 || !lot || listener.Shown.last().LotNumber != lot->Number)
                return false;
            const QList<QByteArray> prices = ValuesFrom(listener, NotifyCode::Price, lotMark);
            if (prices.size() < 3 || prices.last().toInt() >= prices[prices.size() - 2].toInt())
                return false;
            price = prices.last().toInt();
            return price > lot->MinimumPrice + (lot->StartPrice - lot->MinimumPrice) / 4 && aWanted(price, *lot);
        }, 30000);
        return found ? price : 0;
    };

    const int price = runningLot([](int aPrice, const TSimLot& aLot) {
        return qint64(aPrice) * aLot.Boxes * aLot.BoxWeight > 1000 * 1000;
    });
    ASSERT_GT(price, 0) << SimLog().constData();
    const TSimLot lot = *simClock->CurrentLot();
    const QByteArray checkID = simClock->CurrentCheckID();
    const qsizetype buyMark = listener.Notifications.size();
    EXPECT_TRUE(engine->HandleShortcutKey(Qt::Key_F12, Qt::NoModifier)); // the whole lot

    // The buyer reads quaysim's refusal with the cost at the price he bid and the credit he has.
    ASSERT_TRUE(WaitFor([&] { return !ValuesFrom(listener, NotifyCode::Message, buyMark).isEmpty(); })) << SimLog().constData();
    const QByteArray text = ValuesFrom(listener, NotifyCode::Message, buyMark).first();
    // The price the desk sent, as quaysim logged it: the one on screen when the key was pressed.
    const int sentPrice = [&] {
        const QByteArray marker = "BUYER2 buys -1 on clock 1 at ";
        for (const QByteArray& line : simLog)
            if (const qsizetype at = line.indexOf(marker); at >= 0)
                return line.mid(at + marker.size()).split(' ').first().toInt();
        return 0;
    }();
    ASSERT_GT(sentPrice, 0) << SimLog().constData();
    const qint64 costCents = qint64(sentPrice) * lot.Boxes * lot.BoxWeight / 10;
    EXPECT_EQ(text, "Buy refused for lack of credit: lot " + QByteArray::number(lot.Number) + ", "
                        + QByteArray::number(lot.Boxes) + " boxes at " + Money(sentPrice) + " per kg cost "
                        + Money(costCents) + ", credit left 1000.00.");
    EXPECT_TRUE(SimLog().contains("credit refused: Buyer=BUYER2 BuyerNr=517 Clock=1 Lot=" + QByteArray::number(lot.Number)
                                  + " Boxes=" + QByteArray::number(lot.Boxes) + " Price=" + QByteArray::number(sentPrice)
                                  + " Cost=" + Money(costCents) + " CreditLeft=1000.00"))
        << SimLog().constData();
    EXPECT_TRUE(SimLog().contains("refused: over the credit line"));

    // Nothing sold: the same offer runs on below the refused price; the desk's credit stands.
    EXPECT_TRUE(WaitFor([&] { return simClock->CurrentCheckID() != checkID || simClock->PriceAt(sim->ScenarioNow()) < sentPrice; }));
    EXPECT_TRUE(simClock->Sales().isEmpty());
    EXPECT_TRUE(ValuesFrom(listener, NotifyCode::Purchase, buyMark).isEmpty());
    EXPECT_DOUBLE_EQ(engine->OpenCredit(), 1000.0);

    // On a later offer one box fits: bought, and the two agree on what is left.
    const int boxPrice = runningLot([&](int, const TSimLot&) { return simClock->CurrentCheckID() != checkID; });
    ASSERT_GT(boxPrice, 0) << SimLog().constData();
    const qsizetype boxMark = listener.Notifications.size();
    EXPECT_TRUE(engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    ASSERT_TRUE(WaitFor([&] { return !ValuesFrom(listener, NotifyCode::Purchase, boxMark).isEmpty(); })) << SimLog().constData();
    ASSERT_EQ(simClock->Sales().size(), 1);
    const std::optional<qint64> left = sim->Gateway().CreditLines().Left("BUYER2");
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, 1000 * 1000 - qint64(simClock->Sales().first().Price) * simClock->Sales().first().TotalWeight);
    EXPECT_DOUBLE_EQ(engine->OpenCredit(), *left / 1000.0);
}

TEST_F(SimEndToEnd, AWrongPasswordIsRefusedWithResultTwoAndNoReconnectFollows)
{
    StartSim(1);
    LogIn("DEMO", "wrong");
    ASSERT_TRUE(WaitFor([&] { return !listener.Values(NotifyCode::LoginResult).isEmpty(); })) << SimLog().constData();
    EXPECT_EQ(listener.Values(NotifyCode::LoginResult), (QList<QByteArray>{"2"}));
    EXPECT_EQ(States().last(), ConnectionState::ServerLoginRefused);
    EXPECT_FALSE(engine->IsLoggedIn());

    // Twenty reconnect intervals: the refusal is final, nothing connects again.
    const QList<int> afterRefusal = States();
    QTest::qWait(20 * kReconnectMs);
    EXPECT_EQ(States(), afterRefusal);
    EXPECT_FALSE(States().contains(ConnectionState::Reconnecting));
    int logins = 0;
    for (const QByteArray& line : simLog)
        logins += line.contains("login result");
    EXPECT_EQ(logins, 1) << SimLog().constData();
    EXPECT_TRUE(sim->GatewayPeer().Sessions().isEmpty()) << "a refused buyer never reaches the gateway";
    EXPECT_TRUE(WaitFor([&] { return sim->ServerPeer().Sessions().isEmpty(); })) << "the refused buyer hung up";
}

TEST_F(SimEndToEnd, AGatewayDroppingEveryLineIsFollowedByAReconnectAndANewLogin)
{
    constexpr int kDropAtMs = 10'000'000; // scenario time, reached only by the test's jump
    StartSim(2, [](TSimScenario& aScenario) {
        aScenario.Events.append({kDropAtMs, TSimEvent::TAction::DropConnections, TSimEvent::TRole::Gateway});
    });
    LogIn("DEMO", "demo1234");
    ASSERT_TRUE(WaitFor([&] { return LoggedInAtGateway(); })) << SimLog().constData();
    ASSERT_TRUE(WaitFor([&] { return sim->GatewayPeer().SessionOf("DEMO") != nullptr; }));

    const qsizetype mark = listener.Notifications.size();
    const qsizetype changesMark = listener.StateChanges.size();
    jumpMs = kDropAtMs / 10 + 1000; // scenario time runs ten times faster
    ASSERT_TRUE(WaitFor([&] { return States(mark).contains(ConnectionState::Reconnecting); })) << SimLog().constData();
    EXPECT_EQ(States(mark).first(3),
              (QList<int>{ConnectionState::GatewayLost, ConnectionState::ServerClosed, ConnectionState::Reconnecting}));

    ASSERT_TRUE(WaitFor([&] { return LoggedInAtGateway(mark); })) << SimLog().constData();
    // The reconnect timer reports the reconnect once more as it starts the new login.
    EXPECT_EQ(States(mark).mid(3), (QList<int>{14, 0, 1, 2, 3, 7, 8, 9, 10}));
    EXPECT_TRUE(listener.Values(NotifyCode::LoginResult).isEmpty());
    EXPECT_TRUE(sim->GatewayPeer().SessionOf("DEMO"));
    EXPECT_TRUE(sim->Server().IsLoggedIn("DEMO"));
    // The new login is told its clocks again.
    EXPECT_TRUE(WaitFor([&] {
        for (qsizetype i = changesMark; i < listener.StateChanges.size(); ++i)
            if (listener.StateChanges[i].ClockNr == 1 && listener.StateChanges[i].Active)
                return true;
        return false;
    }));
}

TEST_F(SimEndToEnd, SalesOnAFollowedClockReachTheMarketFileAndTheGoingPriceIsTheirWeightedAverage)
{
    // Two lots of the same fish in boxes of different weight, and robots in the hall that buy
    // every offer: the sales differ in price and weight, so only a weighted average comes out right.
    StartSim(3, [](TSimScenario& aScenario) {
        aScenario.Robots = {3, 1.0, 900};
        aScenario.Clocks[0].Lots = {TSimLot{301, 1200, 500, 2, 150, "Mar Azul", "Pescada", "T2", "A", "Inteiro"},
                                    TSimLot{302, 1400, 600, 3, 250, "Senhora da Luz", "Pescada", "T2", "A", "Inteiro"}};
    });
    const QString path = DataFolderPath() + MarketFileName;
    TMarketRecorder recorder(path);
    recorder.Start();
    engine->AddEventListener(&recorder);
    struct TDetach
    {
        TClockEngine& Engine;
        TMarketRecorder& Recorder;
        ~TDetach() { Engine.RemoveEventListener(&Recorder); }
    } detach{*engine, recorder};

    LogIn("DEMO", "demo1234");
    ASSERT_TRUE(WaitFor([&] { return LoggedInAtGateway(); })) << SimLog().constData();
    engine->ActivateClock(1, &listener);

    const QByteArray hall = "Lota de Matosinhos";
    const TMarketKey hake{"Pescada", "T2", "A"};
    ASSERT_TRUE(WaitFor([&] { return recorder.GoingPrice(hall, hake).Sales >= 2; }, 20000)) << SimLog().constData();
    // Everything seen so far on disk; no event runs between here and the reads below, so the
    // memory and the file describe the same sales.
    recorder.Flush();
    const TGoingPrice line = recorder.GoingPrice(hall, hake);
    EXPECT_TRUE(recorder.IsRecording()) << recorder.FailureReason().toStdString();

    TMarketStore store(path);
    store.Open(TMarketStore::TMode::ReadOnly);
    const QList<TMarketPoint> points = store.Prices(TMarketRange::Day(QDate::currentDate(), hall), hake);
    ASSERT_EQ(points.size(), line.Sales);

    // The gateway's own account of what it sold, in order.
    const QList<TSimSale> sold = sim->Gateway().Clock(1)->Sales();
    ASSERT_GE(sold.size(), points.size());
    qint64 priceWeight = 0;
    qint64 weight = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].Price, sold[i].Price) << i;
        EXPECT_EQ(points[i].WeightTenths, sold[i].TotalWeight) << i;
        EXPECT_EQ(points[i].Boxes, sold[i].Boxes) << i;
        EXPECT_FALSE(points[i].Own) << "a robot bought it";
        priceWeight += qint64(sold[i].Price) * sold[i].TotalWeight;
        weight += sold[i].TotalWeight;
    }
    ASSERT_GT(weight, 0);
    const int expected = static_cast<int>((priceWeight + weight / 2) / weight);
    EXPECT_EQ(line.AveragePrice, expected);
    EXPECT_EQ(line.LastPrice, sold[points.size() - 1].Price);
    const TGoingPrice stored = store.GoingPrice(QDate::currentDate(), hall, hake);
    EXPECT_EQ(stored.AveragePrice, expected);
    EXPECT_EQ(stored.Sales, line.Sales);
}

} // namespace
