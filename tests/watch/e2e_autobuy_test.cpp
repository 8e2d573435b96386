// An armed rule against the simulator, end to end without a display: the real clock engine and
// communication module log in to quaysim on a private loopback pair, a frame follows clock 1,
// quaysim puts a watched lot on that clock on demand, and the auto-buyer buys it at its limit
// through the engine's function-key path. quaysim sells it; the purchase line is written.
#include "autobuyarming.h"
#include "autobuyer.h"
#include "engineautobuyhost.h"
#include "orderjournal.h"
#include "purchasefile.h"
#include "simendtoend.h"

#include <QSignalSpy>

#include <optional>

namespace {

constexpr int kPutLotAtMs = 6000000; // far off: the test moves the scenario's time there itself

// Longer than the desk's usual wait: a lot runs through all its re-offers.
bool WaitFor(const std::function<bool()>& aDone, int aMs = 20000)
{
    return simdesk::WaitFor(aDone, aMs);
}

class AutoBuyEndToEnd : public simdesk::SimEndToEnd
{
protected:
    // The test's place in this file.
    static int TestIndex()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        static const QStringList names = {"AnArmedRuleBuysTheWatchedLotAtItsLimitAndThePurchaseIsWritten",
                                          "AnOrderOfFourBoxesIsFilledAcrossReOffersAndNeverPassed",
                                          "TheCapPerLotHoldsAcrossReOffersOfTheLot",
                                          "AnOrderInKilogramsStopsAtOrBelowItsTotal",
                                          "AKeyBuyCountsAndARestartKeepsTheRemainder",
                                          "MakesTheOneBuyThatFitsAndThenSaysNoCreditWithoutSending"};
        return test != nullptr ? std::max<qsizetype>(0, names.indexOf(QLatin1String(test->name()))) : 0;
    }

    void SetUp() override { StartDesk({}, false); }

    // quaysim with the watched lot (and with aSecondLot another like it) put on clock 1 on demand,
    // and the desk beside it with its auto-buyer; aDemoBalance sets DEMO's available credit
    // (hundredths).
    void StartDesk(std::optional<qint64> aDemoBalance, bool aSecondLot)
    {
        SimEndToEnd::SetUp();
        if (HasFatalFailure())
            return;
        addressBase = "127.0.96.";
        StartSim(TestIndex(), [&](TSimScenario& aScenario) {
            for (TSimUser& user : aScenario.Users) {
                if (user.Login == "DEMO" && aDemoBalance) {
                    user.Balance = *aDemoBalance;
                    user.CreditLimit = *aDemoBalance;
                    user.HasCreditLine = true;
                }
            }
            TSimEvent putLot;
            putLot.AtMs = kPutLotAtMs;
            putLot.Action = TSimEvent::TAction::PutLot;
            putLot.ClockNr = 1;
            putLot.Lot = TSimLot{150, 1200, 500, 8, 100, "Mar Azul", "Garoupa", "T1", "E", "Inteiro"};
            aScenario.Events.append(putLot);
            if (aSecondLot) {
                putLot.Lot.Number = 151;
                aScenario.Events.append(putLot);
            }
        });
        if (HasFatalFailure())
            return;
        host = std::make_unique<TEngineAutoBuyHost>(*engine);
        buyer = std::make_unique<TAutoBuyer>(*host, arming);
        engine->AddEventListener(buyer.get());
    }

    // The desk's auto-buyer as the program wires it: its purchases go to the order journal.
    void JournalPurchases()
    {
        journal = std::make_unique<TOrderJournal>(DataFolderPath(), "DEMO");
        QObject::connect(buyer.get(), &TAutoBuyer::PurchaseCounted,
                         [this](const TOrderPurchase& aPurchase) { journal->Append(aPurchase); });
    }

    // A new auto-buyer with aRules, its purchases read back from the purchase file and the journal,
    // as after a restart of the program.
    void RestartBuyer(const QList<TWatchRule>& aRules)
    {
        engine->RemoveEventListener(buyer.get());
        buyer = std::make_unique<TAutoBuyer>(*host, arming);
        buyer->SetRules(aRules);
        int unreadable = 0;
        buyer->SetPurchases(TOrderJournal(DataFolderPath(), "DEMO").ReadPurchases(unreadable));
        EXPECT_EQ(unreadable, 0);
        JournalPurchases();
        engine->AddEventListener(buyer.get());
    }

    void LogInFollowingClock1()
    {
        LogIn("DEMO", "demo1234");
        ASSERT_TRUE(WaitFor([&] { return engine->IsLoggedIn() && engine->Clock(1).Active; })) << SimLog().constData();
        engine->ActivateClock(1, &listener);
        ASSERT_TRUE(WaitFor([&] { return engine->Clock(1).Subnumbers.Text().contains("4121"); }));
        ASSERT_TRUE(WaitFor([&] { return engine->AvailableCredit().has_value(); })) << SimLog().constData();
    }

    // Puts the watched lot on clock 1 now and waits until quaysim has withdrawn what is left of it:
    // every re-offer has run.
    void RunLotToItsEnd(const QList<int>& aLots = {150})
    {
        jumpMs = kPutLotAtMs / 10;
        WaitUntilWithdrawn(aLots);
    }

    void WaitUntilWithdrawn(const QList<int>& aLots = {150})
    {
        const TSimClock* simClock = sim->Gateway().Clock(1);
        for (int lot : aLots)
            ASSERT_TRUE(WaitFor([&] { return simClock->UnsoldLots().contains(lot); }, 60000)) << SimLog().constData();
    }

    // DEMO's boxes of lot 150 as quaysim sold them, and each sale.
    int DemoBoxes(QList<int>* aEach = nullptr) const
    {
        int boxes = 0;
        for (const TSimSale& sale : sim->Gateway().Clock(1)->Sales()) {
            if (sale.Login == "DEMO" && (sale.Lot == 150 || sale.Lot == 151)) {
                boxes += sale.Boxes;
                if (aEach != nullptr)
                    aEach->append(sale.Boxes);
            }
        }
        return boxes;
    }

    static TWatchRule GaroupaOrder(TWatchOrder::TUnit aUnit, int aTotal, std::optional<int> aPerLot)
    {
        TWatchRule rule;
        rule.Id = 1;
        rule.Name = "garoupa";
        rule.Species = "Garoupa";
        rule.LimitPrice = 1003;
        if (aPerLot)
            rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, *aPerLot};
        rule.Order = TWatchOrder{aUnit, aTotal, false, {}, {}, {}};
        rule.SubBuyer = 4121;
        rule.AutoBuy = true;
        return rule;
    }

    void TearDown() override
    {
        if (engine && buyer)
            engine->RemoveEventListener(buyer.get());
        SimEndToEnd::TearDown();
    }

    TAutoBuyArming arming;
    std::unique_ptr<TEngineAutoBuyHost> host;
    std::unique_ptr<TAutoBuyer> buyer;
    std::unique_ptr<TOrderJournal> journal;
};

TEST_F(AutoBuyEndToEnd, AnArmedRuleBuysTheWatchedLotAtItsLimitAndThePurchaseIsWritten)
{
    TWatchRule rule;
    rule.Name = "garoupa for 4121";
    rule.Species = " garoupa";
    rule.Size = "t1";
    rule.LimitPrice = 1003; // between two steps: the first price at or below it is 10.00
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 2};
    rule.SubBuyer = 4121;
    rule.AutoBuy = true;
    buyer->SetRules({rule});
    arming.Arm();
    QSignalSpy bought(buyer.get(), &TAutoBuyer::Bought);

    LogInFollowingClock1();
    engine->SetSubnumber(&listener, 412); // the frame's own choice, which the rule overrides

    jumpMs = kPutLotAtMs / 10; // the scenario runs ten times real time: the lot is put on now
    ASSERT_TRUE(WaitFor([&] { return bought.size() > 0; })) << SimLog().constData();
    const TAutoBuyRecord record = bought[0][0].value<TAutoBuyRecord>();
    EXPECT_EQ(record.ClockNr, 1);
    EXPECT_EQ(record.Price, 1000);
    EXPECT_EQ(record.RuleName, rule.Name);
    EXPECT_EQ(engine->Subnumber(), 412);

    // quaysim sold it to the buyer: two boxes of lot 150 at the price bought at, for sub-buyer 4121.
    const TSimClock* simClock = sim->Gateway().Clock(1);
    ASSERT_TRUE(WaitFor([&] { return !simClock->Sales().isEmpty(); })) << SimLog().constData();
    const TSimSale sale = simClock->Sales().first();
    EXPECT_EQ(sale.Login, "DEMO");
    EXPECT_EQ(sale.Lot, 150);
    EXPECT_EQ(sale.Price, 1000);
    EXPECT_EQ(sale.Boxes, 2);
    EXPECT_EQ(sale.KoperID, "I4121");
    EXPECT_TRUE(sim->Summary().contains("DEMO: 2 box(es) for 200.00")) << sim->Summary().constData();

    QFile file(DataFolderPath() + "TRANSACTIONS/DEMO/transactions.dat");
    ASSERT_TRUE(WaitFor([&] { return file.exists() && file.size() > 0; })) << SimLog().constData();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = SplitPurchaseLine(file.readAll().trimmed().split('\n').first().trimmed());
    ASSERT_EQ(fields.size(), PurchaseField::Count);
    EXPECT_EQ(fields[PurchaseField::Species], "Garoupa");
    EXPECT_EQ(fields[PurchaseField::Price].toInt(), 1000);
    EXPECT_EQ(fields[PurchaseField::Boxes], "2");
    EXPECT_EQ(bought.size(), 1);
}


// The lot of 8 boxes is offered again after each part sale until it is withdrawn: an order of 4
// buys 4 and then nothing, however often the rest comes back.
TEST_F(AutoBuyEndToEnd, AnOrderOfFourBoxesIsFilledAcrossReOffersAndNeverPassed)
{
    buyer->SetRules({GaroupaOrder(TWatchOrder::TUnit::Boxes, 4, std::nullopt)});
    arming.Arm();
    LogInFollowingClock1();
    RunLotToItsEnd();
    QList<int> each;
    EXPECT_EQ(DemoBoxes(&each), 4) << SimLog().constData();
    EXPECT_EQ(each, (QList<int>{4}));
    EXPECT_EQ(buyer->Book().Room(0, "").Remaining, 0);
}

// At most 2 boxes a lot: the re-offers of the same lot give the order nothing more.
TEST_F(AutoBuyEndToEnd, TheCapPerLotHoldsAcrossReOffersOfTheLot)
{
    buyer->SetRules({GaroupaOrder(TWatchOrder::TUnit::Boxes, 6, 2)});
    arming.Arm();
    LogInFollowingClock1();
    RunLotToItsEnd();
    EXPECT_EQ(DemoBoxes(), 2) << SimLog().constData();
    EXPECT_EQ(buyer->Book().Room(0, "").Remaining, 4);
}

// Kilograms: 10 kg boxes against an order of 25 kg buy 2 boxes; the third would pass the total.
TEST_F(AutoBuyEndToEnd, AnOrderInKilogramsStopsAtOrBelowItsTotal)
{
    buyer->SetRules({GaroupaOrder(TWatchOrder::TUnit::Kilograms, 25, std::nullopt)});
    arming.Arm();
    LogInFollowingClock1();
    RunLotToItsEnd();
    EXPECT_EQ(DemoBoxes(), 2) << SimLog().constData();
    EXPECT_EQ(buyer->Book().Progress(1).WeightTenths, 200);
}

// The buyer's own key buys 2 boxes early in the first run; auto-buy takes the other 2 of the order
// in a re-offer. A restart in between leaves the same remainder.
TEST_F(AutoBuyEndToEnd, AKeyBuyCountsAndARestartKeepsTheRemainder)
{
    const TWatchRule order = GaroupaOrder(TWatchOrder::TUnit::Boxes, 4, std::nullopt);
    buyer->SetRules({order});
    JournalPurchases();
    LogInFollowingClock1();
    engine->SetSubnumber(&listener, 4121);
    jumpMs = kPutLotAtMs / 10;
    ASSERT_TRUE(WaitFor([&] { return engine->IsPriceRunning(1) && engine->Clock(1).LotNumber == 150
                                     && engine->Clock(1).CurrentPrice <= 1150; }))
        << SimLog().constData();
    ASSERT_EQ(engine->Buy(1, 2, 4121), TBuyRefusal::None);
    ASSERT_TRUE(WaitFor([&] { return buyer->Book().Progress(1).Boxes == 2; })) << SimLog().constData();

    RestartBuyer({order});
    EXPECT_EQ(buyer->Book().Room(0, "").Remaining, 2);
    arming.Arm();
    WaitUntilWithdrawn();
    QList<int> each;
    EXPECT_EQ(DemoBoxes(&each), 4) << SimLog().constData();
    EXPECT_EQ(each, (QList<int>{2, 2}));
    RestartBuyer({order});
    EXPECT_EQ(buyer->Book().Progress(1).Boxes, 4);
    EXPECT_EQ(buyer->Book().Progress(1).AutoBuysToday.size(), 1); // the journal kept which buy was automatic
}

class AutoBuyWithLittleCredit : public AutoBuyEndToEnd
{
protected:
    // Two lots of Garoupa; 2 boxes of 10 kg at about 10.00 cost 200.00: one buy fits, and the 50.00
    // left do not buy 2 boxes even at the minimum price of 5.00.
    void SetUp() override { StartDesk(250'00, true); }
};

TEST_F(AutoBuyWithLittleCredit, MakesTheOneBuyThatFitsAndThenSaysNoCreditWithoutSending)
{
    buyer->SetRules({GaroupaOrder(TWatchOrder::TUnit::Boxes, 4, 2)});
    arming.Arm();
    QSignalSpy notBought(buyer.get(), &TAutoBuyer::NotBought);
    LogInFollowingClock1();
    RunLotToItsEnd({150, 151});
    EXPECT_EQ(DemoBoxes(), 2) << SimLog().constData();
    ASSERT_FALSE(notBought.isEmpty());
    EXPECT_EQ(notBought.last()[2].value<TAutoBuyReason>(), TAutoBuyReason::NoCredit);
    EXPECT_FALSE(SimLog().contains("credit refused")) << "the desk sent a buy beyond its credit";
}

} // namespace
