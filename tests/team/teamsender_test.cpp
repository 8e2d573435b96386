// The sender on its worker: entries reach the sink once each, failures keep them for a later try,
// a restart picks up what was left, and a hanging server never holds up the buy path.
#include "fakesink.h"
#include "teamfixture.h"
#include "teamoutbox.h"
#include "teamrecorder.h"

#include <QSignalSpy>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Short pauses so that retries come within a test; nothing is checked against them.
TTeamTiming FastTiming(int aBatchSize = 500)
{
    return {5ms, 5ms, 20ms, aBatchSize};
}

class TTeamSenderTest : public TTeamFolderTest
{
protected:
    std::unique_ptr<TTeamRecorder> MakeRecorder(int aBatchSize = 500)
    {
        auto recorder = std::make_unique<TTeamRecorder>(Folder(), Sink);
        recorder->SetTiming(FastTiming(aBatchSize));
        QObject::connect(recorder.get(), &TTeamRecorder::StatusChanged, [this](const TTeamStatus& aStatus) {
            Statuses.append(aStatus);
        });
        recorder->Start();
        return recorder;
    }
    // What the buy path does for purchase n: the outbox first, then the purchase line is filed.
    static void Buy(TTeamRecorder& aRecorder, int aNumber)
    {
        const QByteArray line = "line " + QByteArray::number(aNumber);
        aRecorder.PurchaseRecorded(MakeTeamSale(aNumber, true), "BUYER7", line);
        aRecorder.PurchaseFiled("BUYER7", line);
    }
    qint64 PendingInFile() const
    {
        TTeamOutbox outbox(OutboxPath());
        outbox.Open();
        return outbox.PendingCount();
    }
    bool LastStatusIs(TTeamStatus::TState aState, qint64 aPending) const
    {
        return !Statuses.isEmpty() && Statuses.last().State == aState && Statuses.last().Pending == aPending;
    }

    std::shared_ptr<TFakeTeamSink> Sink = std::make_shared<TFakeTeamSink>();
    QList<TTeamStatus> Statuses;
};

TEST_F(TTeamSenderTest, EveryKindReachesTheSinkOnceWithItsFields)
{
    auto recorder = MakeRecorder();
    recorder->LoggedIn("BUYER7", QDateTime(QDate(2026, 12, 13), QTime(5, 0)));
    Buy(*recorder, 1);
    recorder->SaleSeen(MakeTeamSale(2));
    recorder->LoggedOut(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    ASSERT_TRUE(WaitFor([&] { return Sink->Stored().size() == 4 && LastStatusIs(TTeamStatus::TState::Connected, 0); }));

    QHash<TTeamEntryKind, TTeamEntry> byKind;
    for (const TTeamEntry& entry : Sink->Stored())
        byKind.insert(entry.Kind, entry);
    ASSERT_EQ(byKind.size(), 4);
    const TTeamEntry& purchase = byKind[TTeamEntryKind::Purchase];
    EXPECT_EQ(purchase.Login, "BUYER7");
    EXPECT_EQ(purchase.Auction, "Matosinhos");
    EXPECT_EQ(purchase.ClockNr, 2);
    EXPECT_EQ(purchase.LotNumber, 101);
    EXPECT_EQ(purchase.CheckID, "A1");
    EXPECT_EQ(purchase.Reference, "R1");
    EXPECT_EQ(purchase.Species, QString::fromUtf8("Carapau Açores"));
    EXPECT_EQ(purchase.Boxes, 3);
    EXPECT_EQ(purchase.Price, 420);
    EXPECT_EQ(purchase.SubBuyer, "7");
    EXPECT_EQ(purchase.Time, QDateTime(QDate(2026, 12, 13), QTime(6, 0, 1)));
    EXPECT_EQ(byKind[TTeamEntryKind::Sale].Reference, "R2");
    EXPECT_EQ(byKind[TTeamEntryKind::Login].Login, "BUYER7");
    EXPECT_EQ(byKind[TTeamEntryKind::Logout].Time, QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    EXPECT_EQ(Sink->Repeats(), 0);
    recorder.reset();
    EXPECT_EQ(PendingInFile(), 0);
}

TEST_F(TTeamSenderTest, FailuresKeepTheEntriesAndALaterTrySendsEachOnce)
{
    Sink->FailNext(1'000'000);
    auto recorder = MakeRecorder(4);
    for (int n = 0; n < 10; ++n)
        Buy(*recorder, n);
    // Offline with everything waiting: the status line's count.
    ASSERT_TRUE(WaitFor([&] { return LastStatusIs(TTeamStatus::TState::Offline, 10); }));
    EXPECT_EQ(Statuses.last().Reason, "connection refused");
    // Two more refusals, then the server is back.
    Sink->FailNext(2);
    ASSERT_TRUE(WaitFor([&] { return Sink->Stored().size() == 10 && LastStatusIs(TTeamStatus::TState::Connected, 0); }));
    EXPECT_EQ(Sink->Repeats(), 0);
}

TEST_F(TTeamSenderTest, EntriesTheServerDidNotStoreAreSentAgain)
{
    // The server takes every other entry on the first round (a constraint, a partial batch).
    bool firstRound = true;
    Sink->AcceptOnly([&firstRound](const TTeamEntry& aEntry) {
        return !firstRound || aEntry.Reference.mid(1).toInt() % 2 == 0;
    });
    auto recorder = MakeRecorder();
    for (int n = 0; n < 6; ++n)
        Buy(*recorder, n);
    ASSERT_TRUE(WaitFor([&] { return Sink->Stored().size() == 3; }));
    ASSERT_TRUE(WaitFor([&] { return !Statuses.isEmpty() && Statuses.last().State == TTeamStatus::TState::Offline; }));
    Sink->AcceptOnly({});
    ASSERT_TRUE(WaitFor([&] { return Sink->Stored().size() == 6 && LastStatusIs(TTeamStatus::TState::Connected, 0); }));
    EXPECT_EQ(Sink->Repeats(), 0);
}

TEST_F(TTeamSenderTest, ARestartSendsWhatWasLeftPending)
{
    Sink->FailNext(1'000'000);
    {
        auto recorder = MakeRecorder();
        for (int n = 0; n < 7; ++n)
            Buy(*recorder, n);
        ASSERT_TRUE(WaitFor([&] { return LastStatusIs(TTeamStatus::TState::Offline, 7); }));
    }
    EXPECT_EQ(PendingInFile(), 7);
    Sink = std::make_shared<TFakeTeamSink>();
    auto recorder = MakeRecorder();
    ASSERT_TRUE(WaitFor([&] { return Sink->Stored().size() == 7 && LastStatusIs(TTeamStatus::TState::Connected, 0); }));
    EXPECT_EQ(PendingInFile(), 0);
}

TEST_F(TTeamSenderTest, AHangingServerNeverHoldsUpTheBuyPath)
{
    Sink->SetHang(true);
    auto recorder = MakeRecorder();
    recorder->SaleSeen(MakeTeamSale(0));
    Sink->WaitUntilHanging();
    // The sender is stuck inside the sink: every purchase still goes into the outbox, at once.
    for (int n = 1; n <= 20; ++n)
        Buy(*recorder, n);
    EXPECT_EQ(PendingInFile(), 21);
    EXPECT_EQ(recorder->Status().Pending, 21);
    // Closing the desk cancels the hanging call; nothing is lost.
    recorder.reset();
    EXPECT_EQ(PendingInFile(), 21);
    EXPECT_TRUE(Sink->Stored().isEmpty());
}

TEST_F(TTeamSenderTest, WithNothingToSendTheServerIsStillAsked)
{
    Sink->FailNext(1);
    auto recorder = MakeRecorder();
    ASSERT_TRUE(WaitFor([&] { return LastStatusIs(TTeamStatus::TState::Offline, 0); }));
    ASSERT_TRUE(WaitFor([&] { return LastStatusIs(TTeamStatus::TState::Connected, 0); }));
}

TEST_F(TTeamSenderTest, AnOutboxThatCannotBeOpenedIsShownAndNothingIsRecorded)
{
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(OutboxPath()));
    auto recorder = MakeRecorder();
    EXPECT_EQ(recorder->Status().State, TTeamStatus::TState::OutboxFailed);
    Buy(*recorder, 1);
    EXPECT_EQ(recorder->Status().State, TTeamStatus::TState::OutboxFailed);
    EXPECT_EQ(Sink->Calls(), 0);
}

} // namespace
