// Buys over quaysim's emulated line, pressed at random moments of the runs: the desk times the
// gateway line with its heartbeats and begins each price run that much early, so a buy lands
// carrying the gateway's price at its arrival; without that lead it carries an earlier step's.
#include "simbuyrecord.h"
#include "simendtoend.h"

#include <iostream>
#include <random>

namespace {

using namespace simdesk;
using namespace std::chrono_literals;

// The steps each buy landed above the gateway's price, in order: "0 0 1 0 ...".
QByteArray Landed(const QList<TSimBuyRecord>& aBuys)
{
    QList<QByteArray> steps;
    for (const TSimBuyRecord& buy : aBuys)
        steps.append(QByteArray::number(buy.Steps));
    return steps.join(' ');
}

class PriceTruthEndToEnd : public SimEndToEnd
{
protected:
    static constexpr int kStepMs = 50;
    static constexpr int kBuys = 8;

    // One clock stepping 10 every 50 ms from 5000 to 4700, lot after lot, over a line of 25 ms
    // each way (+/- 2 ms): the round trip is one step, so a run without the lead lands a step
    // high. Short runs: a start missed while the desk logs in is followed by another soon.
    void StartOverTheLine(int aPair, bool aLead)
    {
        if (!aLead) {
            DropEngine();
            QFile settings(DataFolderPath() + QLatin1String(DataFile::Settings));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("[LINE]\r\nCOMPENSATEDELAY=0\r\n");
            settings.close();
            MakeEngine();
        }
        speed = 1;
        line = TSimLineSettings{25, 2, 0, 200};
        addressBase = "127.0.94.";
        StartSim(aPair, [](TSimScenario& aScenario) {
            aScenario.Timings.AnnounceMs = 100;
            aScenario.Timings.ResultMs = 100;
            aScenario.Clocks.resize(1);
            TSimClockSetup& clock = aScenario.Clocks[0];
            clock.StepTable = {kStepMs, {{0, 10}, {100000, 10}}};
            clock.Lots.clear();
            for (int lot = 0; lot < 3 * kBuys; ++lot)
                clock.Lots.append(TSimLot{301 + lot, 5000, 4700, 50, 100, "Mar Azul", "Pescada", "T2", "A", "Inteiro"});
            for (TSimUser& user : aScenario.Users) {
                user.HasCreditLine = false;
                user.Clocks.removeIf([](const TSimClockRights& aRights) { return aRights.Clock != 1; });
            }
        });
        comm->SetHeartbeatSecondMs(40); // a heartbeat every 200 ms
        LogIn("DEMO", "demo1234");
        ASSERT_TRUE(WaitFor([&] { return LoggedInAtGateway(); })) << SimLog().constData();
        engine->ActivateClock(1, &listener);
        ASSERT_TRUE(WaitFor([&] { return listener.Values(NotifyCode::Subnumbers).contains("412|4121|(4122)"); }));
        engine->SetSubnumber(&listener, 412);
        // A few heartbeats answered: the line is measured.
        ASSERT_TRUE(WaitFor([&] { return comm->GatewayRoundTrip() > 0ns; })) << SimLog().constData();
        QTest::qWait(600);
        EXPECT_GE(comm->GatewayRoundTrip(), 46ms) << "the line never delivers early";
    }

    // F1 at a random moment 2 to 8 steps into each of kBuys runs; the gateway's record of each.
    QList<TSimBuyRecord> BuyAtRandomMoments()
    {
        std::mt19937 random(26);
        std::uniform_int_distribution<int> moment(2 * kStepMs, 8 * kStepMs);
        const QList<TSimBuyRecord>& records = sim->Gateway().BuyRecords();
        QByteArray lastRun;
        for (int buy = 0; buy < kBuys; ++buy) {
            const bool started = WaitFor([&] {
                return engine->IsPriceRunning(1) && engine->Clock(1).LotCheckID != lastRun;
            });
            if (!started)
                break;
            lastRun = engine->Clock(1).LotCheckID;
            QTest::qWait(moment(random));
            engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier);
            if (!WaitFor([&] { return records.size() > buy; }))
                break;
        }
        return records;
    }
};

TEST_F(PriceTruthEndToEnd, WithTheLeadBuysLandAtTheGatewaysPrice)
{
    StartOverTheLine(4, true);
    const QList<TSimBuyRecord> buys = BuyAtRandomMoments();
    ASSERT_EQ(buys.size(), kBuys) << SimLog().constData();
    int exact = 0;
    for (const TSimBuyRecord& buy : buys) {
        EXPECT_EQ(buy.Verdict, TSimVerdict::Accepted) << SimArrivalText(buy).constData();
        EXPECT_LE(std::abs(buy.Steps), 2) << SimArrivalText(buy).constData();
        exact += buy.Steps == 0;
    }
    // The jitter (+/- 4 ms on a 50 ms step) puts one across a step now and then, and a busy
    // machine adds its own delays; without the lead nearly all land a step high.
    EXPECT_GE(exact, kBuys / 2 + 1) << Landed(buys).constData() << '\n' << SimLog().constData();
    std::cout << "with the lead: " << Landed(buys).constData() << std::endl;
}

TEST_F(PriceTruthEndToEnd, WithoutTheLeadBuysLandAStepHighAndAreStillAccepted)
{
    StartOverTheLine(5, false);
    const QList<TSimBuyRecord> buys = BuyAtRandomMoments();
    ASSERT_EQ(buys.size(), kBuys) << SimLog().constData();
    int high = 0;
    for (const TSimBuyRecord& buy : buys) {
        EXPECT_EQ(buy.Verdict, TSimVerdict::Accepted) << SimArrivalText(buy).constData();
        high += buy.Steps >= 1;
    }
    EXPECT_GE(high, kBuys - 2) << Landed(buys).constData() << '\n' << SimLog().constData();
    std::cout << "without the lead: " << Landed(buys).constData() << std::endl;
}

} // namespace
