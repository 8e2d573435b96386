// What desks and the office send and read on a real server: sends that a resend cannot double,
// texts that arrive as text, row-level security between desks, orders that only the office
// writes, and the notification of a new purchase.
#include "teamcluster.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QThread>

namespace {

// Counts the rows of one quaydesk table through the admin connection; aTable is put into the
// statement text rather than bound, so callers pass fixed table names.
int Count(const TRawConnection& aAdmin, const char* aTable)
{
    return aAdmin.Value(QStringLiteral("SELECT count(*) FROM quaydesk.%1").arg(QLatin1String(aTable))).toInt();
}

// SendPurchase returns true only when it stores a new row and false for a line already on the
// server, so a resend after a lost answer is harmless; the key holds the hall, the day and the
// reference, never the reference alone.
TEST_F(TeamFirm, AResentPurchaseIsStoredOnce)
{
    // Id and desk login stay empty because the server fills them on reading; 42 is the order the
    // purchase is counted against, as the read test shows with its 7.
    TTeamPurchase purchase{0, {}, MakeLine("T1-7"), 42};
    EXPECT_TRUE(OpenAs(mDeskA)->SendPurchase(purchase));
    // The same line again: after a lost answer, and from a desk started anew after a crash.
    EXPECT_FALSE(OpenAs(mDeskA)->SendPurchase(purchase));
    // A fresh connection knows nothing of the earlier sends, so the refusal below can only come
    // from the server's own key.
    auto desk = OpenAs(mDeskA);
    EXPECT_FALSE(desk->SendPurchase(purchase));
    // Three sends of one line leave exactly one row.
    EXPECT_EQ(Count(Admin(), "purchase"), 1);

    // The same reference is another transaction in another hall and on another day.
    TTeamPurchase otherHall = purchase;
    otherHall.Line.AuctionName = "Lota de Peniche";
    TTeamPurchase otherDay = purchase;
    // Moving the time by a day changes the day part of the key: "T1-7" today and "T1-7" tomorrow
    // are two rows, so the count goes from 1 to 3.
    otherDay.Line.Time = otherDay.Line.Time.addDays(1);
    EXPECT_TRUE(desk->SendPurchase(otherHall));
    EXPECT_TRUE(desk->SendPurchase(otherDay));
    EXPECT_EQ(Count(Admin(), "purchase"), 3);
}

// A sale of another buyer is seen on the wire by every desk, and each sends it; the first one
// stored wins and every later copy returns false.
TEST_F(TeamFirm, APooledSaleIsOneRowWhateverNumberOfDesksSendIt)
{
    TSaleRecord sale = MakeLine("T1-9");
    sale.Own = false;
    sale.BuyerNr = "999";
    auto deskA = OpenAs(mDeskA);
    auto deskB = OpenAs(mDeskB);
    EXPECT_TRUE(deskA->SendSale(sale));
    EXPECT_FALSE(deskB->SendSale(sale));
    EXPECT_FALSE(deskA->SendSale(sale));
    // Each desk saw it a moment apart: still one sale.
    sale.Time = sale.Time.addMSecs(35);
    EXPECT_FALSE(deskB->SendSale(sale));
    EXPECT_EQ(Count(Admin(), "sale"), 1);
    // A later duplicate never overwrites the row: sent_by keeps the desk that stored it first.
    EXPECT_EQ(Admin().Value("SELECT sent_by FROM quaydesk.sale").toString(), mDeskA);
}

// An empty reference throws ETeamError with BadRecord instead of returning false; that fault marks
// the line as one to drop, not to retry.
TEST_F(TeamFirm, ALineWithoutAReferenceIsRefusedForGoodBeforeItIsSent)
{
    auto desk = OpenAs(mDeskA);
    TTeamPurchase purchase{0, {}, MakeLine(""), {}};
    for (const bool sale : {false, true}) {
        try {
            // Both branches of the conditional return bool, so the two sends can share one
            // expression.
            sale ? desk->SendSale(purchase.Line) : desk->SendPurchase(purchase);
            FAIL() << "sent a line without a reference";
        } catch (const ETeamError& error) {
            EXPECT_EQ(error.Fault(), TTeamFault::BadRecord) << error.what();
        }
    }
    // Neither path reached the server.
    EXPECT_EQ(Count(Admin(), "purchase") + Count(Admin(), "sale"), 0);
}

// A login in the buyer role that has no desk row gets Refused; unlike BadRecord, that fault keeps
// the line for a later try, which succeeds once the login is added as a desk.
TEST_F(TeamFirm, ABuyerLoginThatIsNoDeskIsRefusedAndMaySendLater)
{
    // A login made by hand, member of the buyer role but never added as a desk.
    const QString stray = mDatabaseName + "_stray";
    Admin().Exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2_buyer").arg(stray, mDatabaseName));
    TTeamPurchase purchase{0, {}, MakeLine("T1-5"), {}};
    try {
        OpenAs(stray)->SendPurchase(purchase);
        FAIL() << "a login that is no desk sent a purchase";
    } catch (const ETeamError& error) {
        // Not BadRecord: the line is good and must not be dropped.
        EXPECT_EQ(error.Fault(), TTeamFault::Refused) << error.what();
    }
    // add_desk registers the login as a desk, so the same purchase now passes.
    Admin().Exec("SELECT quaydesk.add_desk(?, '')", {stray});
    EXPECT_TRUE(OpenAs(stray)->SendPurchase(purchase));
}

// The desk holds Windows-1252 bytes, the server stores Unicode text, and reading converts back, so
// the bytes that come back equal the bytes that were sent.
TEST_F(TeamFirm, TextsArriveAsTextAndComeBackAsTheWiresBytes)
{
    TTeamPurchase purchase{0, {}, MakeLine("T1-8"), {}};
    purchase.Line.Species = "Ca\xe7\x61";                             // "Caça" in Windows-1252
    purchase.Line.Vessel = "MAR'IA\"); DROP TABLE quaydesk.sale; --"; // a bound value, never SQL
    purchase.Line.Presentation = "\x80 fresco";                        // the euro sign
    auto desk = OpenAs(mDeskA);
    ASSERT_TRUE(desk->SendPurchase(purchase));

    // The comparison uses UTF-8 literals, so a match shows the conversion happened on the way in.
    EXPECT_EQ(Admin().Value("SELECT count(*) FROM quaydesk.purchase WHERE species = 'Caça'"
                            " AND presentation = '€ fresco'").toInt(), 1);
    // The vessel text was bound as a value, so the statement inside it never ran and the table
    // still answers.
    EXPECT_EQ(Count(Admin(), "sale"), 0) << "the sale table is still there";
    const QList<TTeamPurchase> read = desk->Purchases(QDate(2026, 12, 13));
    ASSERT_EQ(read.size(), 1);
    // Equal bytes show the read reverses the conversion, euro sign included.
    EXPECT_EQ(read[0].Line.Species, purchase.Line.Species);
    EXPECT_EQ(read[0].Line.Vessel, purchase.Line.Vessel);
    EXPECT_EQ(read[0].Line.Presentation, purchase.Line.Presentation);
}

TEST_F(TeamFirm, EveryDeskReadsEveryPurchaseOfTheFirmAsItWasSent)
{
    TTeamPurchase fromA{0, {}, MakeLine("T1-1", 3), 7};
    // B's purchase is later the same day, and its clock, weight and price differ from A's, so a
    // field swapped between rows would fail the loop below.
    TTeamPurchase fromB{0, {}, MakeLine("T2-1", 5, "2026-12-13 10:40:00.000"), {}};
    fromB.Line.ClockNr = 2;
    fromB.Line.WeightTenths = 1234;
    fromB.Line.Price = 395;
    OpenAs(mDeskA)->SendPurchase(fromA);
    OpenAs(mDeskB)->SendPurchase(fromB);
    // A purchase of the day before must stay out of the read for the 13th, which keeps the count
    // at two.
    TTeamPurchase yesterday{0, {}, MakeLine("T1-0", 1, "2026-12-12 09:00:00.000"), {}};
    OpenAs(mDeskB)->SendPurchase(yesterday);

    auto desk = OpenAs(mDeskA);
    const QList<TTeamPurchase> today = desk->Purchases(QDate(2026, 12, 13));
    ASSERT_EQ(today.size(), 2);
    EXPECT_EQ(today[0].DeskLogin, mDeskA);
    EXPECT_EQ(today[1].DeskLogin, mDeskB);
    EXPECT_EQ(today[0].OrderId, 7);
    // A purchase without an order reads back as nullopt, not as order 0.
    EXPECT_EQ(today[1].OrderId, std::nullopt);
    for (int i = 0; i < 2; ++i) {
        const TSaleRecord& sent = (i == 0 ? fromA : fromB).Line;
        const TSaleRecord& read = today[i].Line;
        EXPECT_EQ(read.Time, sent.Time);
        EXPECT_EQ(read.ClockNr, sent.ClockNr);
        EXPECT_EQ(read.AuctionName, sent.AuctionName);
        EXPECT_EQ(read.AuctionShortName, sent.AuctionShortName);
        EXPECT_EQ(read.CheckID, sent.CheckID);
        EXPECT_EQ(read.LotNumber, sent.LotNumber);
        EXPECT_EQ(read.Reference, sent.Reference);
        EXPECT_EQ(read.BuyerNr, sent.BuyerNr);
        EXPECT_EQ(read.Boxes, sent.Boxes);
        EXPECT_EQ(read.WeightTenths, sent.WeightTenths);
        EXPECT_EQ(read.Price, sent.Price);
        EXPECT_TRUE(read.Own);
    }
    // From a notification's id on: only what came after.
    const QList<TTeamPurchase> after = desk->Purchases(QDate(2026, 12, 13), today[0].Id);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].Id, today[1].Id);
}

// A presence row identical to one already stored returns false; Presence() then gives one row per
// desk, its latest: A's 06:00 offline row and B's 05:10 online row.
TEST_F(TeamFirm, PresenceIsSentOnceAndEachDesksLastRowCounts)
{
    const QDateTime morning(QDate(2026, 12, 13), QTime(5, 0));
    auto deskA = OpenAs(mDeskA);
    EXPECT_TRUE(deskA->SendPresence({{}, morning, true, "Lota de Matosinhos", "pc-a"}));
    EXPECT_FALSE(deskA->SendPresence({{}, morning, true, "Lota de Matosinhos", "pc-a"}));
    EXPECT_TRUE(deskA->SendPresence({{}, morning.addSecs(3600), false, "", "pc-a"}));
    EXPECT_TRUE(OpenAs(mDeskB)->SendPresence({{}, morning.addSecs(600), true, "Lota de Peniche", "pc-b"}));

    const QList<TTeamPresence> now = deskA->Presence();
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].DeskLogin, mDeskA);
    EXPECT_FALSE(now[0].Online);
    EXPECT_EQ(now[0].Since, morning.addSecs(3600));
    EXPECT_EQ(now[1].DeskLogin, mDeskB);
    EXPECT_TRUE(now[1].Online);
    EXPECT_EQ(now[1].Place, "Lota de Peniche");
    EXPECT_EQ(now[1].Since, morning.addSecs(600));
}

// Online is what the desk last reported, and LineUp is whether its session still exists on the
// server; a killed desk keeps Online true while LineUp turns false.
TEST_F(TeamFirm, ADeskLoggedInWithoutASessionOnTheServerHasLostItsLine)
{
    const QDateTime morning(QDate(2026, 12, 13), QTime(5, 0));
    auto reader = OpenAs(mDeskA);
    auto deskB = OpenAs(mDeskB);
    ASSERT_TRUE(deskB->SendPresence({{}, morning, true, "Lota de Peniche", "pc-b"}));
    const auto lineOfB = [&] {
        const QList<TTeamPresence> now = reader->Presence();
        return now.size() == 1 && now[0].Online && now[0].LineUp;
    };
    EXPECT_TRUE(lineOfB());

    // Killed, the desk never logs out: only its session ends (the server sees that a moment later).
    deskB.reset();
    // The server notices the ended session with a delay, so the check polls every 20 ms for up to
    // 10 s instead of reading once.
    QDeadlineTimer deadline(10000);
    while (lineOfB() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(lineOfB());
    const QList<TTeamPresence> now = reader->Presence();
    ASSERT_EQ(now.size(), 1);
    EXPECT_TRUE(now[0].Online);

    // A new connection brings the line back without any new presence row.
    deskB = OpenAs(mDeskB);
    EXPECT_TRUE(lineOfB());
}

// Statements a desk might try under another's name or beyond its rights; each is refused.
struct TRefusedCase
{
    const char* Name;
    const char* Statement; // '?' is desk B's login where it appears
    // When true, desk B's login is bound to the statement's '?'.
    bool BindsDeskB;
};

// A raw connection as desk A tries each statement directly, so only the server's rights and row
// policies can stop it.
TEST_F(TeamFirm, RowLevelSecurityKeepsEachDeskToItsOwnRows)
{
    TTeamPurchase fromB{0, {}, MakeLine("T2-1"), {}};
    ASSERT_TRUE(OpenAs(mDeskB)->SendPurchase(fromB));
    TTeamPurchase fromA{0, {}, MakeLine("T1-1"), {}};
    ASSERT_TRUE(OpenAs(mDeskA)->SendPurchase(fromA));
    // Every purchase row as text, to show afterwards that nothing changed, not even a single
    // field.
    const QString before = Admin().Value("SELECT string_agg(p::text, '|' ORDER BY id) FROM quaydesk.purchase p").toString();

    const TRefusedCase cases[] = {
        {"insert a purchase as desk B",
         "INSERT INTO quaydesk.purchase (desk_login, bought_at, auction, clock_nr, reference, boxes, price)"
         " VALUES (?, '2026-12-13 11:00', 'Lota de Matosinhos', 1, 'T1-99', 1, 100)", true},
        {"take over desk B's purchase",
         "UPDATE quaydesk.purchase SET desk_login = current_user WHERE desk_login = ?", true},
        {"change desk B's purchase", "UPDATE quaydesk.purchase SET price = 1 WHERE desk_login = ?", true},
        {"change its own purchase", "UPDATE quaydesk.purchase SET boxes = 99 WHERE desk_login = current_user", false},
        {"remove desk B's purchase", "DELETE FROM quaydesk.purchase WHERE desk_login = ?", true},
        {"log desk B in",
         "INSERT INTO quaydesk.presence (desk_login, since, online) VALUES (?, now(), true)", true},
        {"send a sale in desk B's name",
         "INSERT INTO quaydesk.sale (sent_by, sold_at, auction, clock_nr, reference, boxes, price)"
         " VALUES (?, '2026-12-13 11:00', 'Lota de Matosinhos', 1, 'T1-98', 1, 100)", true},
        {"write an order", "INSERT INTO quaydesk.team_order (unit, total) VALUES ('boxes', 5)", false},
        {"make a desk of its own", "INSERT INTO quaydesk.desk (login) VALUES ('intruder')", false},
        {"make a login", "SELECT quaydesk.add_desk('intruder', '')", false},
        {"move the schema on", "UPDATE quaydesk.schema_version SET version = 99", false},
    };
    {
        TRawConnection deskA(Setting(mDeskA));
        for (const TRefusedCase& c : cases) {
            const std::optional<QSqlError> error = deskA.Try(c.Statement, c.BindsDeskB ? QVariantList{mDeskB} : QVariantList{});
            if (!error) {
                ADD_FAILURE() << c.Name << ": allowed";
                continue;
            }
            // 42501 is PostgreSQL's insufficient_privilege code; any other error would mean the
            // statement failed for another reason and would prove nothing about rights.
            EXPECT_EQ(error->nativeErrorCode(), "42501") << c.Name << ": " << error->text().toStdString();
        }
    }
    EXPECT_EQ(Admin().Value("SELECT string_agg(p::text, '|' ORDER BY id) FROM quaydesk.purchase p").toString(), before);
    EXPECT_EQ(Count(Admin(), "presence") + Count(Admin(), "sale") + Count(Admin(), "team_order"), 0);
    // Only the two desks of the fixture exist; no 'intruder' was added.
    EXPECT_EQ(Count(Admin(), "desk"), 2);

    // What the desk may do: read everything of the firm.
    EXPECT_EQ(OpenAs(mDeskA)->Purchases(QDate(2026, 12, 13)).size(), 2);
}

TEST_F(TeamFirm, TheOfficeWritesOrdersAndEveryDeskReadsThem)
{
    TTeamOrder order;
    // A reference, so each change to rule below also changes the order that is written.
    TWatchRule& rule = order.Rule;
    rule.Name = "Pescada for Silva";
    rule.Species = "Pescada";
    rule.Size = "T2";
    rule.Quality = "A";
    rule.Auction = "MATOS";
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 3};
    rule.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 500, false, QDate(2026, 12, 20), QDate(2026, 12, 13), 250000};
    rule.SubBuyer = 2;
    rule.AutoBuy = true; // the desk's own consent: never shared

    auto office = OpenAs(mOffice);
    // WriteOrder returns the id the server gave the new order.
    order.Id = office->WriteOrder(order);
    ASSERT_GT(order.Id, 0);

    auto desk = OpenAs(mDeskA);
    QList<TTeamOrder> read = desk->Orders();
    ASSERT_EQ(read.size(), 1);
    TWatchRule expected = rule;
    expected.Id = static_cast<int>(order.Id);
    // The desk reads the office's rule with its id, but AutoBuy always comes back false.
    expected.AutoBuy = false;
    EXPECT_EQ(read[0].Rule, expected);
    EXPECT_EQ(read[0].MadeBy, mOffice);
    EXPECT_TRUE(read[0].MadeAt.isValid());

    rule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 1};
    rule.Order = TWatchOrder{TWatchOrder::TUnit::Kilograms, 800, true, std::nullopt, QDate(2026, 12, 13), std::nullopt};
    rule.LimitPrice.reset();
    rule.Active = false;
    // Writing again with the same id updates the row in place and returns that id.
    EXPECT_EQ(office->WriteOrder(order), order.Id);
    read = desk->Orders();
    ASSERT_EQ(read.size(), 1);
    expected = rule;
    expected.Id = static_cast<int>(order.Id);
    expected.AutoBuy = false;
    EXPECT_EQ(read[0].Rule, expected);
    // The second write records who changed the order, apart from who made it.
    EXPECT_EQ(read[0].ChangedBy, mOffice);

    for (const bool removing : {false, true}) {
        try {
            // void() gives both branches the type void, since RemoveOrder and WriteOrder return
            // different types.
            removing ? desk->RemoveOrder(order.Id) : void(desk->WriteOrder(order));
            FAIL() << "a desk changed an order";
        } catch (const ETeamError& error) {
            EXPECT_EQ(error.Fault(), TTeamFault::Refused) << error.what();
        }
    }
    office->RemoveOrder(order.Id);
    EXPECT_TRUE(desk->Orders().isEmpty());
}

// The notifications that reached aSpy so far, as "channel payload".
QStringList Notifications(const QSignalSpy& aSpy)
{
    // Index 0 of QSqlDriver::notification's arguments is the channel name and index 2 the payload;
    // index 1, the source, is skipped.
    QStringList seen;
    for (const QList<QVariant>& arguments : aSpy)
        seen.append(arguments[0].toString() + ' ' + arguments[2].toString());
    return seen;
}

TEST_F(TeamFirm, ANewPurchaseAndAChangedOrderAreNotified)
{
    auto deskB = OpenAs(mDeskB);
    // Listening starts before any send, so no notification can come before the spy exists.
    deskB->Listen();
    QSignalSpy spy(deskB->Driver(), &QSqlDriver::notification);

    auto deskA = OpenAs(mDeskA);
    TTeamPurchase first{0, {}, MakeLine("T1-1"), {}};
    deskA->SendPurchase(first);
    // A duplicate inserts no row, so no notification is sent for it.
    deskA->SendPurchase(first); // a resend inserts nothing and says nothing
    deskA->SendPurchase({0, {}, MakeLine("T1-2"), {}});
    TTeamOrder order;
    // Assigning an empty TWatchOrder fills the optional so that Total can be set on it.
    order.Rule.Order = TWatchOrder{};
    order.Rule.Order->Total = 6;
    OpenAs(mOffice)->WriteOrder(order);

    const QList<TTeamPurchase> sent = deskB->Purchases(QDate(2026, 12, 13));
    ASSERT_EQ(sent.size(), 2);
    // A purchase notification carries the row's id as its payload; an orders notification carries
    // an empty payload.
    const QStringList expected = {QStringLiteral("%1 %2").arg(TeamSchema::PurchaseChannel).arg(sent[0].Id),
                                  QStringLiteral("%1 %2").arg(TeamSchema::PurchaseChannel).arg(sent[1].Id),
                                  QStringLiteral("%1 ").arg(TeamSchema::OrdersChannel)};
    // Notifications come in the order of the commits.
    while (spy.size() < expected.size() && spy.wait(5000)) {
    }
    EXPECT_EQ(Notifications(spy), expected);
}

} // namespace
