// The team view against a real server (the throw-away cluster of QUAYDESK_TEST_PG; skipped
// without it): two desks' purchases appear while the view is open, with the figures of their
// order and desks; the export holds what is shown; a lost server is said at once, the last
// figures stay, and the view reads again when the server is back.
#include "loopbackrelay.h"
#include "teamboardwindow.h"
#include "teamcluster.h"
#include "teamfixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QDate BoardDay(2026, 12, 13);

// Gives PGPASSFILE back as it was, however the case ends.
struct TPassFileGuard
{
    QByteArray Old = qgetenv("PGPASSFILE");
    ~TPassFileGuard()
    {
        if (Old.isNull())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", Old);
    }
};

class TeamBoardWindow : public TeamFirm
{
protected:
    void SetUp() override
    {
        TeamFirm::SetUp();
        if (IsSkipped())
            return;
        TTeamOrder order;
        order.Rule.Name = "Cliente A";
        order.Rule.Species = "Pescada";
        order.Rule.Size = "T2";
        TWatchOrder watchOrder;
        watchOrder.Total = 6;
        watchOrder.Since = BoardDay;
        order.Rule.Order = watchOrder;
        mOrderId = OpenAs(mOffice)->WriteOrder(order);
    }

    std::unique_ptr<TfrmTeamBoard> OpenBoard(const QString& aDatabase, TTeamBoardTiming aTiming)
    {
        auto board = std::make_unique<TfrmTeamBoard>(aDatabase, LanguageIndex::English, nullptr, aTiming,
                                                     [] { return BoardDay; });
        board->show();
        return board;
    }
    QString OfficeDatabase() const { return Setting(mOffice).ConnectOptions(); }

    void Buy(const QString& aDesk, const char* aReference, int aBoxes, int aPrice, const char* aSpecies = "Pescada")
    {
        TTeamPurchase purchase{0, {}, MakeLine(aReference, aBoxes), mOrderId};
        purchase.Line.Price = aPrice;
        purchase.Line.WeightTenths = aBoxes * 100;
        purchase.Line.Species = aSpecies;
        if (qstrcmp(aSpecies, "Pescada") != 0)
            purchase.OrderId.reset();
        ASSERT_TRUE(OpenAs(aDesk)->SendPurchase(purchase));
    }

    static QString Cell(const QTableWidget* aTable, int aRow, int aColumn)
    {
        const QTableWidgetItem* item = aTable->item(aRow, aColumn);
        return item ? item->text() : QString();
    }

    qint64 mOrderId = 0;
};

TEST_F(TeamBoardWindow, TwoDesksPurchasesAppearLiveWithTheirOrderAndDeskFigures)
{
    // No poll while the case runs: what appears came by notification.
    auto board = OpenBoard(OfficeDatabase(), {600'000, 600'000});
    ASSERT_TRUE(WaitFor([&] { return board->IsReading(); }));
    EXPECT_EQ(board->TblOrders->rowCount(), 1);
    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdRemaining), "6 boxes");

    auto deskA = OpenAs(mDeskA);
    ASSERT_TRUE(deskA->SendPresence({{}, QDateTime(BoardDay, QTime(6, 30)), true, "MATOS", "pc-a"}));
    Buy(mDeskA, "T1-1", 4, 420);
    Buy(mDeskB, "T1-2", 2, 450);
    Buy(mDeskB, "T1-3", 3, 300, "Carapau"); // matches no order
    ASSERT_TRUE(WaitFor([&] { return board->TblPurchases->rowCount() == 3; })) << board->TblPurchases->rowCount();

    EXPECT_EQ(Cell(board->TblPurchases, 0, TfrmTeamBoard::PurDesk), mDeskA);
    EXPECT_EQ(Cell(board->TblPurchases, 1, TfrmTeamBoard::PurDesk), mDeskB);
    EXPECT_EQ(Cell(board->TblPurchases, 2, TfrmTeamBoard::PurSpecies), "Carapau");

    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdOrdered), "6 boxes");
    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdBought), "6 boxes");
    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdRemaining), "0 boxes");
    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdAverage), "4.30");

    ASSERT_EQ(board->TblDesks->rowCount(), 2);
    EXPECT_EQ(Cell(board->TblDesks, 0, TfrmTeamBoard::DskDesk), mDeskA);
    EXPECT_EQ(Cell(board->TblDesks, 0, TfrmTeamBoard::DskConnected), "yes, since 06:30");
    EXPECT_EQ(Cell(board->TblDesks, 0, TfrmTeamBoard::DskPlace), "MATOS");
    EXPECT_EQ(Cell(board->TblDesks, 0, TfrmTeamBoard::DskLastPurchase), "10:31:02 Pescada T2 A, 4 boxes at 4.20");
    EXPECT_EQ(Cell(board->TblDesks, 1, TfrmTeamBoard::DskDesk), mDeskB);
    EXPECT_EQ(Cell(board->TblDesks, 1, TfrmTeamBoard::DskConnected), "no");
    EXPECT_EQ(Cell(board->TblDesks, 1, TfrmTeamBoard::DskLastPurchase), "10:31:02 Carapau T2 A, 3 boxes at 3.00");

    // One more box for the order from desk A: overfilled, and shown so.
    Buy(mDeskA, "T1-4", 1, 420);
    ASSERT_TRUE(WaitFor([&] { return board->TblPurchases->rowCount() == 4; })) << board->TblPurchases->rowCount();
    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdRemaining), "1 box over");

    // The export: what the list shows, one line per purchase in its order.
    QTemporaryDir folder;
    const QString path = folder.filePath("team.csv");
    board->ExportTo(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5) << "four lines, each ending in CR LF";
    EXPECT_EQ(lines[0], (mDeskA + ";13/12/2026 10:31:02;Lota de Matosinhos;T1-1;MARIA;Pescada;T2;A;Inteiro;4;40.00;4.20;168.00;\r").toLatin1());
    EXPECT_TRUE(lines[2].startsWith((mDeskB + ";13/12/2026 10:31:02;Lota de Matosinhos;T1-3;MARIA;Carapau;").toLatin1()));
    EXPECT_TRUE(lines[3].startsWith((mDeskA + ";").toLatin1()));
}

TEST_F(TeamBoardWindow, ALostServerIsSaidAtOnceAndTheViewReadsAgainWhenItIsBack)
{
    // The view reaches the server over loopback TCP through a relay the case can cut, with the
    // office's password in a pgpass file of the case's own.
    QTemporaryDir folder;
    const TPassFileGuard guard;
    const QString passFile = folder.filePath("pgpass");
    Admin().Exec(QStringLiteral("ALTER ROLE %1 PASSWORD 'office-secret'").arg(mOffice));
    TLoopbackRelay relay(static_cast<quint16>(ClusterPort()));
    ASSERT_TRUE(relay.Listen());
    {
        QFile file(passFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("127.0.0.1:%1:*:%2:office-secret\n").arg(relay.Port()).arg(mOffice).toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("PGPASSFILE", passFile.toUtf8());
    const QString database = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 connect_timeout=2")
                                 .arg(relay.Port())
                                 .arg(mDatabaseName, mOffice);
    // No poll while the case runs: the cut is seen by the connection's own state.
    auto board = OpenBoard(database, {600'000, 100, 20});
    ASSERT_TRUE(WaitFor([&] { return board->IsReading(); }));
    Buy(mDeskA, "T1-1", 4, 420);
    ASSERT_TRUE(WaitFor([&] { return board->TblPurchases->rowCount() == 1; })) << board->TblPurchases->rowCount();

    relay.Cut();
    ASSERT_TRUE(WaitFor([&] { return !board->IsReading(); }));
    EXPECT_TRUE(board->lblStatus->text().startsWith("Team disconnected - figures of ")) << board->lblStatus->text().toStdString();
    EXPECT_EQ(board->TblPurchases->rowCount(), 1) << "the last figures stay";
    // Buying goes on at the desks meanwhile.
    Buy(mDeskB, "T1-2", 2, 450);

    ASSERT_TRUE(relay.Listen());
    ASSERT_TRUE(WaitFor([&] { return board->IsReading(); }));
    ASSERT_TRUE(WaitFor([&] { return board->TblPurchases->rowCount() == 2; })) << board->TblPurchases->rowCount();
    EXPECT_TRUE(board->lblStatus->text().startsWith("Team connected: ")) << board->lblStatus->text().toStdString();
    EXPECT_EQ(Cell(board->TblOrders, 0, TfrmTeamBoard::OrdBought), "6 boxes");
}

TEST(TeamBoardWindowSetting, ASettingThatCannotBeUsedIsSaidAndNothingIsRead)
{
    // A password in the setting is refused before anything is sent.
    TfrmTeamBoard board(QStringLiteral("host=127.0.0.1 dbname=firm user=office password=x"), LanguageIndex::English);
    EXPECT_FALSE(board.IsReading());
    EXPECT_TRUE(board.lblStatus->text().startsWith("The team server cannot be read: ")) << board.lblStatus->text().toStdString();
    EXPECT_FALSE(board.lblStatus->text().contains("password=x"));
}

} // namespace
