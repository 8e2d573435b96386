// Scenario files: the built-in one, and what a bad file is refused for.
#include "simcredit.h"
#include "readableparamname.h"
#include "simscenario.h"
#include "simserver.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <numeric>

namespace {

// Checks that ParseSimScenario reads the built-in scenario and the demo files into clocks, lots,
// users, credit figures and timed events, and that it refuses malformed input with an error naming
// the entry at fault. The Scenario helper builds a minimal one-hall, one-clock JSON document. Each
// case splices a step table, lots, a user or root entries into it, so a bad case differs from a
// valid file in one place. Credit tests feed the parsed users to TSimCreditLines, and the login
// test runs SimCheckLogin against the built-in users.
TEST(SimScenario, TheBuiltInScenarioPlaysFourClocksInTwoHallsWithADemoBuyer)
{
    const TSimScenarioResult result = ParseSimScenario(DefaultSimScenarioText());
    ASSERT_TRUE(result.Scenario) << result.Error.toStdString();
    const TSimScenario& s = *result.Scenario;
    ASSERT_EQ(s.Clocks.size(), 4); // two halls, two clocks each
    EXPECT_EQ(s.Clocks[0].Lots.size(), 4);
    EXPECT_EQ(s.Clocks[1].Lots.size(), 24); // generated
    EXPECT_EQ(s.Clocks[1].Lots[0].Number, 201);
    for (const TSimClockSetup& clock : s.Clocks)
        EXPECT_EQ(clock.HallID, clock.Number % 2 == 1 ? "MAT" : "PEN") << clock.Number;
    EXPECT_EQ(s.Clocks[3].Lots.size(), 16);
    const TSimUser* demo = s.FindUser("demo");
    ASSERT_TRUE(demo);
    // Matching is exact, so one extra character in the password fails.
    EXPECT_TRUE(demo->PasswordMatches("demo1234"));
    EXPECT_FALSE(demo->PasswordMatches("demo12345"));
    ASSERT_TRUE(demo->RightsAt(1));
    EXPECT_EQ(demo->RightsAt(1)->BuyerNumber, "412");
    EXPECT_EQ(demo->RightsAt(1)->SubBuyers.size(), 2);
    // The demo login holds rights at every clock from 1 to 4, not just the first.
    for (int clock = 1; clock <= 4; ++clock)
        EXPECT_TRUE(demo->RightsAt(clock)) << clock;
    EXPECT_GT(s.Robots.Count, 0);
}

// Parsing the same text twice must give identical generated lots, so the test fails if generation
// depends on anything but the scenario text; only the clock at index 1 is compared because its
// lots are generated.
TEST(SimScenario, AGeneratedLotListIsTheSameOnEveryRead)
{
    const auto a = ParseSimScenario(DefaultSimScenarioText());
    const auto b = ParseSimScenario(DefaultSimScenarioText());
    ASSERT_TRUE(a.Scenario && b.Scenario);
    for (qsizetype i = 0; i < a.Scenario->Clocks[1].Lots.size(); ++i) {
        EXPECT_EQ(a.Scenario->Clocks[1].Lots[i].StartPrice, b.Scenario->Clocks[1].Lots[i].StartPrice);
        EXPECT_EQ(a.Scenario->Clocks[1].Lots[i].Species, b.Scenario->Clocks[1].Lots[i].Species);
    }
}

// A small valid scenario with one placeholder that each bad case replaces.
QByteArray Scenario(const QByteArray& aClockExtra, const QByteArray& aUser = R"({"login":"ann","password":"pw","clocks":[{"number":1,"buyer":"7"}]})",
                    const QByteArray& aRoot = {})
{
    // aRoot goes before "clocks" and must end in a comma; aClockExtra goes inside the single clock
    // object after its hall, and aUser is a whole user object. With kTable + "," + kLot as
    // aClockExtra, the result is hall H, clock 1 with a step table and lot 1, and user ann with
    // buyer 7 at clock 1.
    return R"({"halls":[{"id":"H","name":"Hall"}],)" + aRoot + R"("clocks":[{"number":1,"hall":"H",)" + aClockExtra
           + R"(}],"users":[)" + aUser + "]}";
}

// The last threshold, 5000, lies above kLot's start price of 900; the case whose last threshold is
// 500 shows that a table ending below the start price is refused.
const QByteArray kTable = R"("stepTable":{"tickMs":100,"rows":[[0,1],[5000,10]]})";
// Minimum 300 below start 900 keeps this lot valid; cases needing other prices or vessels use
// Lot() instead.
const QByteArray kLot = R"("lots":[{"number":1,"startPrice":900,"minimumPrice":300,"boxes":3,"boxWeight":10,"vessel":"V","species":"S"}])";

// Generated lots must make a market a buyer recognises: the same fish at a similar price through
// the morning, larger sizes and better grades dearer.
TEST(SimScenario, GeneratedLotsPriceTheSameFishAlikeAndBetterFishHigher)
{
    // 400 lots over 2 species, 3 sizes and 2 freshness grades give 12 combinations of about 33
    // lots each, well above the 10 per combination demanded below.
    const QByteArray json = Scenario(kTable + R"(,"generator":{"count":400,"seed":3,"startPriceMin":500,"startPriceMax":3000,)"
                                     R"("vessels":["V"],"species":["A","B"],"sizes":["T1","T2","T3"],)"
                                     R"("freshness":["E","A"],"presentations":["P"]})");
    const TSimScenarioResult result = ParseSimScenario(json);
    ASSERT_TRUE(result.Scenario) << result.Error.toStdString();
    QMap<QByteArray, QList<int>> prices; // species/size/grade -> start prices
    for (const TSimLot& lot : result.Scenario->Clocks[0].Lots) {
        EXPECT_LT(lot.MinimumPrice, lot.StartPrice);
        EXPECT_GE(lot.StartPrice, 500);
        EXPECT_LE(lot.StartPrice, 3000);
        // The key joins species, size and freshness, e.g. "A/T1/E".
        prices[lot.Species + "/" + lot.Size + "/" + lot.Freshness].append(lot.StartPrice);
    }
    auto mean = [&](const QByteArray& aKey) {
        const QList<int>& list = prices[aKey];
        return std::accumulate(list.begin(), list.end(), 0.0) / double(list.size());
    };
    ASSERT_EQ(prices.size(), 12) << "every species, size and grade occurs";
    for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
        ASSERT_GE(it->size(), 10) << it.key().constData();
        // Within one combination the dearest lot must cost more than the cheapest but less than
        // twice it: a low of 1000 allows a high of at most 1999.
        const auto [low, high] = std::minmax_element(it->begin(), it->end());
        // The day's level wanders within 15 % either way, plus a little per lot: the same fish
        // never costs twice as much as at another moment.
        EXPECT_LT(*high, *low * 2) << it.key().constData();
        EXPECT_GT(*high, *low) << it.key().constData() << ": the price varies over the day";
    }
    // Sizes rank T1 above T2 above T3 and grade E above A, judged on each combination's mean start
    // price.
    for (const QByteArray species : {"A", "B"}) {
        EXPECT_GT(mean(species + "/T1/E"), mean(species + "/T2/E"));
        EXPECT_GT(mean(species + "/T2/E"), mean(species + "/T3/E"));
        EXPECT_GT(mean(species + "/T1/E"), mean(species + "/T1/A"));
    }
}

TEST(SimScenario, ASmallScenarioWithAHashedPasswordIsRead)
{
    // The hash entry has the form "sha256:<salt hex>:<hex digest>", where the digest covers the
    // decoded salt bytes followed by the password, exactly as built here.
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromHex("a1b2") + "secret", QCryptographicHash::Sha256).toHex();
    const auto result = ParseSimScenario(
        Scenario(kTable + "," + kLot, R"({"login":"ann","passwordHash":"sha256:a1b2:)" + digest + R"(","clocks":[{"number":1,"buyer":"7"}]})"));
    ASSERT_TRUE(result.Scenario) << result.Error.toStdString();
    EXPECT_TRUE(result.Scenario->Users[0].PasswordMatches("secret"));
    EXPECT_FALSE(result.Scenario->Users[0].PasswordMatches("secreT"));
    // The login is stored upper-cased, which is why later lookups use "ANN".
    EXPECT_EQ(result.Scenario->Users[0].Login, "ANN");
}

// One refused scenario: Name labels the test instance and Json is the whole text handed to the
// parser.
struct TBadCase
{
    const char* Name;
    QByteArray Json;
    const char* ErrorNames; // the error text names this entry
};

class BadScenario : public ::testing::TestWithParam<TBadCase>
{
};

// A refusal leaves Scenario empty and puts the reason in Error; matching a substring checks that
// the faulty entry is named without fixing the rest of the wording.
TEST_P(BadScenario, IsRefusedWithTheEntryAtFault)
{
    const auto result = ParseSimScenario(GetParam().Json);
    EXPECT_FALSE(result.Scenario);
    EXPECT_TRUE(result.Error.contains(QString::fromLatin1(GetParam().ErrorNames))) << result.Error.toStdString();
}

const QByteArray kLotFmt = R"("lots":[{"number":1,"startPrice":%1,"minimumPrice":%2,"boxes":3,"boxWeight":10,"vessel":"%3","species":"S"}])";
// Fills the template's start price, minimum price and vessel in that order; every other lot field
// stays as in kLot.
QByteArray Lot(const char* aStart, const char* aMin, const char* aVessel = "V")
{
    return QString::fromLatin1(kLotFmt).arg(aStart, aMin, aVessel).toLatin1();
}

// Each case breaks one entry of an otherwise valid file. ClockNumberOutOfRange swaps the clock's
// number 1 for 21, and matching on the following "hall" key leaves the lot's own number 1 alone.
// ThresholdsDescend adds a row at 4000 after 5000, so the error names the third row.
INSTANTIATE_TEST_SUITE_P(Cases, BadScenario, ::testing::Values(
    TBadCase{"NotJson", "{\"halls\": [", "JSON"},
    TBadCase{"NotAnObject", "[1,2]", "scenario"},
    TBadCase{"NoLots", Scenario(kTable), "clocks[0]"},
    TBadCase{"ThresholdsDescend", Scenario(R"("stepTable":{"tickMs":100,"rows":[[0,1],[5000,10],[4000,5]]},)" + kLot), "rows[2]"},
    TBadCase{"TableBelowStartPrice", Scenario(R"("stepTable":{"tickMs":100,"rows":[[0,1],[500,10]]},)" + kLot), "last threshold"},
    TBadCase{"MinimumAboveStart", Scenario(kTable + "," + Lot("500", "600")), "minimum price"},
    TBadCase{"DelimiterInAText", Scenario(kTable + "," + Lot("900", "300", "A|B")), "vessel"},
    TBadCase{"UnknownHall", R"({"halls":[],"clocks":[{"number":1,"hall":"X",)" + kTable + "," + kLot + R"(}],"users":[]})", "hall"},
    TBadCase{"ClockNumberOutOfRange", Scenario(kTable + "," + kLot).replace("\"number\":1,\"hall\"", "\"number\":21,\"hall\""), "number"},
    TBadCase{"UserWithoutPassword", Scenario(kTable + "," + kLot, R"({"login":"ann","clocks":[]})"), "password"},
    TBadCase{"SubBuyerNotANumber", Scenario(kTable + "," + kLot, R"({"login":"ann","password":"p","clocks":[{"number":1,"buyer":"7","subBuyers":[{"number":"x7"}]}]})"), "subBuyers[0]"},
    TBadCase{"RightsAtAMissingClock", Scenario(kTable + "," + kLot, R"({"login":"ann","password":"p","clocks":[{"number":3,"buyer":"7"}]})"), "clocks[0].number"},
    TBadCase{"GatewayOffLoopback", Scenario(kTable + "," + kLot, R"({"login":"ann","password":"p","clocks":[]})", R"("gateway":{"publicIP":"10.0.0.2"},)"), "publicIP"},
    TBadCase{"PutLotOnAMissingClock", Scenario(kTable + "," + kLot, R"({"login":"ann","password":"p","clocks":[]})", R"("events":[{"atMs":5,"action":"putLot","clock":4,"lot":{"number":9,"startPrice":900,"minimumPrice":300,"boxes":3,"boxWeight":10,"vessel":"V","species":"S"}}],)"), "events[0].clock"},
    TBadCase{"PutLotWithoutALot", Scenario(kTable + "," + kLot, R"({"login":"ann","password":"p","clocks":[]})", R"("events":[{"atMs":5,"action":"putLot","clock":1}],)"), "events[0].lot"},
    TBadCase{"UnknownEvent", Scenario(kTable + "," + kLot, R"({"login":"ann","password":"p","clocks":[]})", R"("events":[{"atMs":5,"action":"explode"}],)"), "events[0].action"}),
                         testsupport::ReadableParamName);

// The event's lot carries optional size and freshness, which the other lots omit; the test shows
// they reach TSimEvent.Lot along with the time and clock number.
TEST(SimScenario, APutLotEventNamesItsClockAndLot)
{
    const auto result = ParseSimScenario(Scenario(kTable + "," + kLot, R"({"login":"ann","password":"pw","clocks":[]})",
        R"("events":[{"atMs":2500,"action":"putLot","clock":1,"lot":{"number":9,"startPrice":900,"minimumPrice":300,)"
        R"("boxes":3,"boxWeight":10,"vessel":"V","species":"Pescada","size":"T2","freshness":"A"}}],)"));
    ASSERT_TRUE(result.Scenario) << result.Error.toStdString();
    ASSERT_EQ(result.Scenario->Events.size(), 1);
    const TSimEvent& event = result.Scenario->Events[0];
    EXPECT_EQ(event.Action, TSimEvent::TAction::PutLot);
    EXPECT_EQ(event.AtMs, 2500);
    EXPECT_EQ(event.ClockNr, 1);
    EXPECT_EQ(event.Lot.Species, "Pescada");
    EXPECT_EQ(event.Lot.Freshness, "A");
}

TEST(SimScenario, TheWatchDemoPutsAPescadaOnEachClock)
{
    // QUAY_SIM_SCENARIO_DIR is a string macro joined to the file name at compile time, so this
    // file is read from disk, not from resources.
    QFile file(QStringLiteral(QUAY_SIM_SCENARIO_DIR "/watch.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TSimScenarioResult result = ParseSimScenario(file.readAll());
    ASSERT_TRUE(result.Scenario) << result.Error.toStdString();
    ASSERT_EQ(result.Scenario->Events.size(), 2);
    for (const TSimEvent& event : result.Scenario->Events) {
        EXPECT_EQ(event.Action, TSimEvent::TAction::PutLot);
        EXPECT_EQ(event.Lot.Species, "Pescada");
    }
}

TEST(SimScenario, ACreditFigureGivesTheUserACreditLineOnHisBalance)
{
    // Line says whether the user gets a credit line at all; Limit and Balance are the figures the
    // parser must store.
    struct TCase { const char* Name; QByteArray Figures; bool Line; qint64 Limit, Balance; };
    const TCase cases[] = {
        {"both", R"("creditLimit":500000,"balance":420000,)", true, 500000, 420000},
        {"a limit alone: the balance is the limit", R"("creditLimit":200000,)", true, 200000, 200000},
        {"a balance alone", R"("balance":30000,)", true, 0, 30000},
        {"a limit of 0: no credit at all", R"("creditLimit":0,)", true, 0, 0},
        {"neither: no limit", "", false, 0, 0},
    };
    for (const TCase& k : cases) {
        const auto result = ParseSimScenario(
            Scenario(kTable + "," + kLot, R"({"login":"ann","password":"pw",)" + k.Figures + R"("clocks":[]})"));
        ASSERT_TRUE(result.Scenario) << k.Name << ": " << result.Error.toStdString();
        const TSimUser& ann = result.Scenario->Users[0];
        EXPECT_EQ(ann.HasCreditLine, k.Line) << k.Name;
        EXPECT_EQ(ann.CreditLimit, k.Limit) << k.Name;
        EXPECT_EQ(ann.Balance, k.Balance) << k.Name;
        const TSimCreditLines lines(result.Scenario->Users);
        // Left reports ten times the balance figure, e.g. a balance of 420000 leaves 4200000; a
        // user without a credit line gets nullopt, unlike a limit of 0, which leaves exactly 0.
        EXPECT_EQ(lines.Left("ANN"), k.Line ? std::optional<qint64>(k.Balance * 10) : std::nullopt) << k.Name;
    }
}

// The demo lets DEMO buy through a morning and shows BUYER2 a refusal: his credit buys a few
// boxes of the first lot, not the whole lot at its start price.
TEST(SimScenario, TheDemoGivesDemoCreditForTheMorningAndBuyer2ForAFewBoxes)
{
    // The built-in scenario comes from its Qt resource path and the watch demo from disk, and both
    // must meet the same credit rules.
    for (const QString& path : {QStringLiteral(":/quaysim/default.json"), QStringLiteral(QUAY_SIM_SCENARIO_DIR "/watch.json")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const auto scenario = ParseSimScenario(file.readAll()).Scenario;
        ASSERT_TRUE(scenario) << path.toStdString();
        const TSimCreditLines lines(scenario->Users);
        // The cost of every lot on every clock at its start price, in the units
        // SimPurchaseThousandths returns, so it compares directly with Left.
        qint64 everyLot = 0;
        for (const TSimClockSetup& clock : scenario->Clocks)
            for (const TSimLot& lot : clock.Lots)
                everyLot += SimPurchaseThousandths(lot.StartPrice, lot.Boxes, lot.BoxWeight);
        EXPECT_GE(lines.Left("DEMO"), everyLot / 2) << path.toStdString() << ": half of every lot at its start price";
        const TSimLot& first = scenario->Clocks[0].Lots[0];
        EXPECT_LT(lines.Left("BUYER2"), SimPurchaseThousandths(first.StartPrice, first.Boxes, first.BoxWeight)) << path.toStdString();
        // The lower bound: BUYER2 can still afford three boxes of the first lot at its start
        // price.
        EXPECT_GE(lines.Left("BUYER2"), SimPurchaseThousandths(first.StartPrice, 3, first.BoxWeight)) << path.toStdString();
    }
}

TEST(SimServerLogin, ResultsFollowTheScenariosUsers)
{
    const auto scenario = ParseSimScenario(DefaultSimScenarioText()).Scenario;
    ASSERT_TRUE(scenario);
    struct TCase { QByteArray Login, Password; int Type; bool Elsewhere; TSimLoginResult Expected; };
    // Each case changes one input from the accepted first case: a lower-case login still succeeds,
    // an unknown login gives lrInvalidCluster, application type 3 is refused where 2 is accepted,
    // and Elsewhere reports a session already open.
    const TCase cases[] = {
        {"DEMO", "demo1234", 2, false, lrLoggedIn},
        {"demo", "demo1234", 2, false, lrLoggedIn},
        {"NOBODY", "demo1234", 2, false, lrInvalidCluster},
        {"DEMO", "wrong", 2, false, lrInvalidPassword},
        {"DEMO", "demo1234", 3, false, lrInvalidApplicationType},
        {"DEMO", "demo1234", 2, true, lrAlreadyLoggedIn},
    };
    for (const TCase& c : cases) {
        // The last two TLogin fields are 0 and true in every case; only the login, password and
        // application type vary.
        ZentarDEF::TLogin login{c.Login, c.Password, c.Type, 0, true};
        EXPECT_EQ(SimCheckLogin(*scenario, login, c.Elsewhere), c.Expected) << c.Login.constData() << " " << c.Password.constData();
    }
    // Limit 500000 and balance 420000 appear in that order, each padded with zeros to 14 digits.
    EXPECT_EQ(SimBalanceText(500000, 420000), "0000000050000000000000420000");
}

} // namespace
