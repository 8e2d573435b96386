// The real clock engine with two real clock frames: the buyer number each frame shows chosen is
// the one its clock buys with, a key that sends nothing says why on the current frame, and a
// reconnect gives the buyer his desk back.
#include "buyfeedback.h"
#include "clockcircle.h"
#include "recordingclock.h"
#include "uitestsupport.h"
#include "buyerselectionframe.h"
#include "clockengine.h"
#include "clockframe.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A counter that stands still at one hour: a buy before the first price step reports 3600000 ms.
class TStillSteadyClock final : public ISteadyClock
{
public:
    TTimePoint Now() const override { return TTimePoint(std::chrono::hours(1)); }
};

class EngineWithFrames : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(mFolder.isValid());
        TClockEngineEnvironment environment;
        environment.DataFolder = mFolder.path();
        environment.CommandLine = QStringList();
        environment.TimerFactory = Timers.Factory();
        environment.ConfirmTimerFactory = ConfirmTimers.Factory();
        environment.SteadyClock = std::make_shared<TStillSteadyClock>();
        environment.Pause = [](std::chrono::milliseconds) {};
        environment.StartProgram = [](const QString&, const QStringList&) { return true; };
        Engine = std::make_unique<TClockEngine>(std::move(environment));
        Engine->AddCommLink(&Link);
        Engine->AddListener(&Frame1);
        Engine->AddListener(&Frame2);
        Engine->SetLanguage(LanguageIndex::English);
        Engine->SetLoginID("buyer7");
        LogIn();
        ASSERT_TRUE(DropClockTile(Frame1, 1));
        ASSERT_TRUE(DropClockTile(Frame2, 2));
    }

    void TearDown() override
    {
        Engine->RemoveListener(&Frame1);
        Engine->RemoveListener(&Frame2);
        Engine->RemoveCommLink(&Link);
        Engine.reset();
    }

    // What the link announces after a login: the two clocks and their buyer numbers.
    void LogIn()
    {
        Engine->ConnectionStateChanged(&Link, ConnectionState::ServerLoggedIn, QByteArray(ServerNetworkID));
        for (int nr : {1, 2}) {
            Engine->ClockStateChanged(&Link, nr, "CL", "Lota de Peniche", "PEN", true);
            Engine->ClockBuyerDataReceived(&Link, nr, "100", 0);
        }
        for (const char* subNr : {"4121", "4122"})
            Engine->SubnumberReceived(&Link, 1, "100", 0, subNr, "", true);
        Engine->SubnumberReceived(&Link, 2, "100", 0, "5001", "", true);
    }

    void StartRun(int aClockNr)
    {
        Engine->StepTableReceived(aClockNr, "50|0|10;1000000|10");
        Engine->LotDataReceived(&Link, aClockNr, "A17|42|1000|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|100|250|3120", {},
                                {}, {}, {});
        Engine->ClockStarted(aClockNr, 0, "A17");
    }

    QList<QByteArray> SentBuys() const { return Link.CallsOf("SendBuyIntention"); }

    TManualClockTimers Timers;
    TManualClockTimers ConfirmTimers;
    TRecordingCommLink Link;
    std::unique_ptr<TClockEngine> Engine;
    TClockFrame Frame1;
    TClockFrame Frame2;

private:
    QTemporaryDir mFolder;
};

TEST_F(EngineWithFrames, TheNextClockBuysWithItsOwnNumberOrSaysWhy)
{
    QTest::mouseClick(Frame1.Circle(), Qt::LeftButton);
    Frame1.Buyers()->Button(2)->click(); // 4121
    StartRun(1);
    StartRun(2);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    EXPECT_EQ(SentBuys(), QList<QByteArray>{"SendBuyIntention 4121 1000 0 0 3600000 3 42"});

    // The buyer moves to clock 2, which has no number chosen: nothing goes out for 4121.
    QTest::mouseClick(Frame2.Circle(), Qt::LeftButton);
    ASSERT_EQ(Engine->CurrentClock(), 2);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    EXPECT_EQ(SentBuys().size(), 1);
    EXPECT_FALSE(Frame2.Notice()->isHidden());
    EXPECT_EQ(Frame2.Notice()->text(), QStringLiteral("Choose a buyer number"));

    // Page Down chooses on the current frame, and F3 buys with that frame's number.
    Engine->PageDown();
    EXPECT_EQ(Frame2.Buyers()->Button(Frame2.Buyers()->SelectedButton())->text(), QStringLiteral("5001"));
    EXPECT_EQ(Frame1.Buyers()->SelectedButton(), 2);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    EXPECT_EQ(SentBuys().last(), "SendBuyIntention 5001 1000 0 0 3600000 3 42");
}

TEST_F(EngineWithFrames, InEnglishTheSpeciesCaptionsReadAsThePurchasesList)
{
    // The lot panel and the next lots name the species as the purchases frame does.
    for (const QLabel* label : Frame1.findChildren<QLabel*>())
        EXPECT_NE(label->text(), QStringLiteral("SPECIE"));
    EXPECT_EQ(Frame1.NextLots()->horizontalHeaderItem(1)->text(), QStringLiteral("SPECIES"));
}

TEST_F(EngineWithFrames, AReconnectGivesTheDeskBack)
{
    Frame1.Buyers()->Button(3)->click(); // 4122
    Frame2.Buyers()->Button(2)->click(); // 5001
    QTest::mouseClick(Frame2.Circle(), Qt::LeftButton);

    Engine->ConnectionStateChanged(&Link, ConnectionState::Reconnecting, QVariant());
    EXPECT_EQ(Frame1.GetClockNr(), 0);
    EXPECT_EQ(Frame2.GetClockNr(), 0);
    EXPECT_EQ(Engine->CurrentClock(), 0);

    LogIn();
    EXPECT_EQ(Frame1.GetClockNr(), 1);
    EXPECT_EQ(Frame2.GetClockNr(), 2);
    EXPECT_EQ(Engine->CurrentClock(), 2);
    EXPECT_TRUE(Frame2.IsCurrent());
    EXPECT_EQ(Frame1.Buyers()->Button(Frame1.Buyers()->SelectedButton())->text(), QStringLiteral("4122"));
    EXPECT_EQ(Engine->ChosenSubnumber(1), 4122);
    EXPECT_EQ(Engine->ChosenSubnumber(2), 5001);

    StartRun(2);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    EXPECT_EQ(SentBuys(), QList<QByteArray>{"SendBuyIntention 5001 1000 0 0 3600000 1 42"});

    // Another buyer on the same desk starts with nothing chosen and no clocks shown.
    Engine->ConnectionStateChanged(&Link, ConnectionState::ServerClosed, QVariant());
    Engine->SetLoginID("buyer8");
    LogIn();
    EXPECT_EQ(Frame1.GetClockNr(), 0);
    EXPECT_EQ(Frame2.GetClockNr(), 0);
    EXPECT_EQ(Engine->ChosenSubnumber(1), 0);
}

} // namespace
