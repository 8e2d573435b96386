/*
 * Tests the watch list, which ties a login's rule file, alerts, auto-buy arming and the firm's
 * shared orders together behind a host interface. A recording host plays the engine's part: only
 * clock 2 is in a frame and current, credit is ample, and each BuyNow call is logged by its amount
 * and succeeds. Rule files are written to TRANSACTIONS/<login>/watch.ini in a temporary folder
 * before LogIn reads them. Clock events reach the list by looping over every listener that
 * EventListeners returns. Spies collect load problems, messages and clock marks.
 */
#include "watchlist.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The engine's side of auto-buy: clock 2 in a frame and current; every buy asked is recorded by
// its amount and taken.
class RecordingHost final : public IAutoBuyHost
{
public:
    bool IsLoggedIn() const override { return true; }
    bool IsClockInFrame(int aClockNr) const override { return aClockNr == 2; }
    int CurrentClock() const override { return 2; }
    bool IsPriceRunning(int) const override { return false; }
    // Gives the same sub-buyer for every frame.
    int FrameSubBuyer(int) const override { return 412; }
    std::optional<double> AvailableCredit() const override { return 100000.0; }
    // Returning true reports each buy as taken, so the list sees its purchase go through.
    bool BuyNow(int, int, int aAmount) override
    {
        Amounts.append(aAmount);
        return true;
    }
    QList<int> Amounts;
};

class WatchList : public testing::Test
{
protected:
    QString DataFolder() const { return mFolder.path() + '/'; }
    void WriteRules(const QByteArray& aText)
    {
        // Creates the login folder first, because opening the file for writing does not create
        // missing folders.
        ASSERT_TRUE(QDir().mkpath(DataFolder() + "TRANSACTIONS/DEMO"));
        QFile file(DataFolder() + "TRANSACTIONS/DEMO/watch.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }

    QTemporaryDir mFolder;
    RecordingHost mHost;
    // Built without a parent widget; the spies below are declared after it so they attach to an
    // object that already exists.
    TWatchList mList{mHost, nullptr, LanguageIndex::English};
    QSignalSpy mProblems{&mList, &TWatchList::LoadProblem};
    QSignalSpy mMessages{&mList, &TWatchList::Message};
    QSignalSpy mMarks{&mList, &TWatchList::ClockMarked};
};

TEST_F(WatchList, AnUnreadableRuleFileIsToldOnceAndWatchesNothing)
{
    // "four" is no price, so the whole file is refused and no rule is kept.
    WriteRules("[WATCH]\nRules=1\n[RULE1]\nName=p\nSpecies=Pescada\nLimit=four\n");
    EXPECT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    ASSERT_EQ(mProblems.size(), 1);
    EXPECT_TRUE(mProblems[0][0].toString().contains("watch.ini.unreadable"));
    EXPECT_TRUE(mList.Store().Rules().isEmpty());
    mList.LogOut();
    // The first load moved the file aside, so this login finds no file and reports nothing new.
    EXPECT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    EXPECT_EQ(mProblems.size(), 1);
}

TEST_F(WatchList, ALoginThatCannotNameAFolderIsToldAndHasNoRules)
{
    // A login with dots and a slash cannot name a folder: LogIn fails, one problem is reported,
    // and the store keeps no login.
    EXPECT_FALSE(mList.LogIn(DataFolder(), "../X"));
    EXPECT_EQ(mProblems.size(), 1);
    EXPECT_FALSE(mList.Store().HasLogin());
}

TEST_F(WatchList, ALotOnAClockMarksItsTileAndALotToComeOnlySaysSo)
{
    // Limit=4.20 is read as 420 hundredths, which the alert message prints back as "limit 4.20".
    WriteRules("[WATCH]\nRules=1\n[RULE1]\nName=p\nSpecies=Pescada\nLimit=4.20\n");
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    TClockInfo clock;
    clock.ClockNr = 2;
    clock.AuctionName = "Lota de Peniche";
    clock.LotCheckID = "CHK1";
    clock.LotNumber = 7;
    clock.Species = "Sardinha";
    // The current lot is Sardinha, so only the next-lot row matches. That gives a "Next:" message
    // but no tile mark.
    clock.NextLots[0] = "Mar Azul|Pescada|T2|A|Inteiro|6|90.0";
    for (IClockEventListener* listener : mList.EventListeners())
        listener->LotAnnounced(clock);
    ASSERT_EQ(mMessages.size(), 1);
    EXPECT_TRUE(mMessages[0][0].toString().startsWith("Next: Pescada T2 A - clock 2"));
    EXPECT_EQ(mMarks.size(), 0);

    // A new check ID on the same clock counts as a new lot, so the Pescada match now marks clock
    // 2's tile.
    clock.LotCheckID = "CHK2";
    clock.Species = "Pescada";
    for (IClockEventListener* listener : mList.EventListeners())
        listener->LotAnnounced(clock);
    ASSERT_EQ(mMarks.size(), 1);
    EXPECT_EQ(mMarks[0][0].toInt(), 2);
    EXPECT_EQ(mMessages.last()[0].toString(), "Pescada - clock 2, Lota de Peniche - limit 4.20");
}

TEST_F(WatchList, LoggingInOrOutDisarms)
{
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    // Arms without any armable rule; the test only checks that both LogOut and a later LogIn leave
    // the arming off.
    mList.Arming().Arm();
    mList.LogOut();
    EXPECT_FALSE(mList.Arming().IsArmed());
    mList.Arming().Arm();
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    EXPECT_FALSE(mList.Arming().IsArmed());
}

// The firm's orders come after the login's own rules and count the firm's purchases; one that
// two desks overfilled says so, in the buyer's language, where an own order just reads filled.
TEST_F(WatchList, ASharedOrderOverfilledByTwoDesksSaysByHowMuch)
{
    // The login's own rule carries an order of 6 boxes; shared orders are appended after it.
    WriteRules("[WATCH]\nRules=1\n[RULE1]\nName=own\nSpecies=Pescada\nLimit=4.20\nOrder=BOXES\nTotal=6\n");
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    TWatchRule shared;
    shared.Id = SharedRuleId(3);
    shared.Name = "Pescada for Silva";
    shared.Species = "Pescada";
    // The shared order asks for a total of 6 boxes.
    shared.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 6, false, std::nullopt, {}, std::nullopt};
    mList.SetSharedOrders({shared});
    ASSERT_EQ(mList.AutoBuyer().Book().Rules().size(), 2);
    EXPECT_TRUE(mList.AutoBuyer().Book().Rules()[1].Shared);
    // Index 1 is the shared order; with no firm purchases yet, all 6 boxes remain.
    EXPECT_EQ(mList.RemainingText(1), "6 bx left");

    QList<TOrderPurchase> firm;
    // Two desks each bought 4 boxes against shared order 3. That is 8 against 6, so the order is 2
    // over.
    for (const char* reference : {"A-1", "B-1"}) {
        TOrderPurchase purchase;
        purchase.Time = QDateTime::currentDateTime();
        purchase.Reference = reference;
        purchase.Boxes = 4;
        purchase.Lot.Species = "Pescada";
        purchase.Lot.AuctionName = "Lota de Peniche";
        purchase.RuleId = SharedRuleId(3);
        firm.append(purchase);
    }
    mList.SetFirmPurchases(firm);
    struct TShown { int Language; const char* Text; };
    for (const TShown& shown : {TShown{LanguageIndex::English, "order overfilled by 2 bx"},
                                TShown{LanguageIndex::Portuguese, "encomenda excedida em 2 cx"},
                                TShown{LanguageIndex::Dutch, "order overschreden met 2 kist(en)"}}) {
        mList.SetLanguage(shown.Language);
        EXPECT_EQ(mList.RemainingText(1), QString::fromUtf8(shown.Text));
    }
    mList.SetLanguage(LanguageIndex::English);
    EXPECT_EQ(mList.RemainingText(0), "6 bx left"); // the own order has none of the firm's buys
}

// The firm's order of 6 boxes reaches the desk as the team feed hands it over, with 4 boxes
// another desk bought. Auto-buy on it is this login's consent, kept on this desk: without it
// nothing is bought; with it the lot's cap of 5 is cut to the firm's 2 that remain, and the
// purchase that follows is known as that order's automatic buy (for the team server).
TEST(WatchListSharedOrder, WithTheLoginsConsentBuysAtMostTheFirmsRemainder)
{
    struct TCase
    {
        const char* What;
        bool Consent;
        QList<int> Amounts;
    };
    // Without consent the shared order only watches. With consent, the lot's cap of 5 is cut to
    // the 6 ordered minus the 4 bought elsewhere, which is 2 boxes.
    for (const TCase& c : {TCase{"no consent: it only watches", false, {}},
                           TCase{"consent: the firm's remainder", true, {2}}}) {
        SCOPED_TRACE(c.What);
        QTemporaryDir folder;
        RecordingHost host;
        TWatchList list(host, nullptr, LanguageIndex::English);
        ASSERT_TRUE(list.LogIn(folder.path() + '/', "DEMO"));
        if (c.Consent)
            list.Store().SetSharedAutoBuy(SharedRuleId(5), true);

        TWatchRule order;
        order.Id = SharedRuleId(5);
        order.Name = "Pescada for Silva";
        order.Species = "Pescada";
        order.LimitPrice = 420;
        order.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 5};
        order.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 6, false, std::nullopt, {}, std::nullopt};
        list.SetSharedOrders({order});
        TOrderPurchase elsewhere;
        elsewhere.Time = QDateTime::currentDateTime();
        elsewhere.Reference = "B-1";
        elsewhere.Boxes = 4;
        elsewhere.Lot.Species = "Pescada";
        elsewhere.Lot.AuctionName = "Lota de Peniche";
        elsewhere.RuleId = SharedRuleId(5);
        list.SetFirmPurchases({elsewhere});
        // value(0) gives a default-built rule if the book is empty, so a missing order fails the
        // check instead of crashing.
        EXPECT_EQ(list.AutoBuyer().Book().Rules().value(0).AutoBuy, c.Consent);
        list.Arming().Arm();

        TClockInfo clock;
        clock.ClockNr = 2;
        clock.AuctionName = "Lota de Peniche";
        clock.BuyerID = "412";
        clock.Subnumbers = "4121";
        clock.LotCheckID = "CHK1";
        clock.LotNumber = 102;
        clock.Species = "PESCADA";
        // The lot opens at 4.80, above the 4.20 limit.
        clock.StartPrice = 480;
        clock.BoxesToSell = 6;
        clock.Weight = 15.0;
        for (IClockEventListener* listener : list.EventListeners())
            listener->LotAnnounced(clock);
        // The price falls through 4.80, 4.40, 4.20 and 4.10. The host must see exactly the
        // expected list of buys over all ticks, so a buy repeated at 4.10 would fail.
        for (const std::int32_t price : {480, 440, 420, 410}) {
            clock.CurrentPrice = price;
            for (IClockEventListener* listener : list.EventListeners())
                listener->PriceTicked(clock);
        }
        EXPECT_EQ(host.Amounts, c.Amounts);

        TSaleRecord bought;
        bought.Time = QDateTime::currentDateTime();
        bought.ClockNr = 2;
        bought.AuctionName = "Lota de Peniche";
        bought.CheckID = "CHK1";
        bought.LotNumber = 102;
        bought.Species = "PESCADA";
        // value(0, 1) falls back to 1 box when nothing was bought, so the sale still has a size.
        bought.Boxes = c.Amounts.value(0, 1);
        // Weight is given as 25 tenths per box.
        bought.WeightTenths = bought.Boxes * 25;
        bought.Price = 420;
        bought.Own = true;
        bought.Reference = "A-7";
        for (IClockEventListener* listener : list.EventListeners())
            listener->SaleSeen(bought);
        // Only after a consented automatic buy does the following own sale count as shared order
        // 5's purchase.
        EXPECT_EQ(list.SharedOrderOf(bought), c.Consent ? std::optional<qint64>(5) : std::nullopt);
        // Changing the reference makes it a different sale, which is not tied to the automatic
        // buy.
        bought.Reference = "A-8"; // any other purchase names no order
        EXPECT_EQ(list.SharedOrderOf(bought), std::nullopt);
    }
}

// The consent is the login's own, in its folder: read again at the next login, not another's.
TEST_F(WatchList, ConsentOnAFirmsOrderIsKeptPerLogin)
{
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    mList.Store().SetSharedAutoBuy(SharedRuleId(5), true);
    mList.LogOut();
    // Consent is stored in each login's own folder: BUYER2 sees none, DEMO sees its own again, and
    // switching it off is kept across logins too.
    ASSERT_TRUE(mList.LogIn(DataFolder(), "BUYER2"));
    EXPECT_TRUE(mList.Store().SharedAutoBuy().isEmpty());
    mList.LogOut();
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    EXPECT_EQ(mList.Store().SharedAutoBuy(), QSet<int>{SharedRuleId(5)});
    mList.Store().SetSharedAutoBuy(SharedRuleId(5), false);
    mList.LogOut();
    ASSERT_TRUE(mList.LogIn(DataFolder(), "DEMO"));
    EXPECT_TRUE(mList.Store().SharedAutoBuy().isEmpty());
}

} // namespace
