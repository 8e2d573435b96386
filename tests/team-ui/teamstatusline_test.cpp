// The team desk in the main window: off without the setting; with it, own purchases reach the
// outbox through the engine's journal, logins become presence, and the status line says how many
// entries wait, in the buyer's language.
#include "fakeclockengine.h"
#include "fakesink.h"
#include "teamfixture.h"
#include "teamlink.h"
#include "teamoutbox.h"
#include "uitestsupport.h"
#include "mainwindow.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// The fake engine with the real one's purchase journal and sale listeners.
class FakeTeamEngine : public FakeClockEngine
{
public:
    void AddEventListener(IClockEventListener* aListener) { EventListeners.append(aListener); }
    void RemoveEventListener(IClockEventListener* aListener) { EventListeners.removeOne(aListener); }
    void SetPurchaseJournal(IPurchaseJournal* aJournal) { Journal = aJournal; }

    QList<IClockEventListener*> EventListeners;
    IPurchaseJournal* Journal = nullptr;
};

class TeamInMainWindow : public TTeamFolderTest
{
protected:
    void Open(const QByteArray& aSettings)
    {
        QFile settings(Folder() + "farbid.ini");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(aSettings);
        settings.close();
        TMainWindowOptions options;
        options.ShowNewsletter = false;
        options.JoinTeam = true;
        options.TeamTiming = {std::chrono::milliseconds(5), std::chrono::milliseconds(5), std::chrono::milliseconds(20), 500};
        options.MakeTeamSink = [this](const QString& aDatabase) {
            Database = aDatabase;
            return Sink;
        };
        options.CreateEngine = [this] {
            auto engine = std::make_unique<TMainEngineOf<FakeTeamEngine>>(std::make_unique<FakeTeamEngine>());
            Fake = &engine->Engine();
            Fake->DataFolder = Folder();
            Fake->LoginIDValue = "BUYER7";
            return engine;
        };
        Window = std::make_unique<TfrmMain>(std::move(options));
    }
    QString StatusLine() const { return Window->TeamStatus()->text(); }

    std::shared_ptr<TFakeTeamSink> Sink = std::make_shared<TFakeTeamSink>();
    QString Database;
    FakeTeamEngine* Fake = nullptr;
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(TeamInMainWindow, WithoutTheSettingNothingRuns)
{
    Open("[SETTINGS]\r\nLANGUAGE=3\r\n[TEAM]\r\nDATABASE=\r\n");
    EXPECT_EQ(Window->Team(), nullptr);
    EXPECT_EQ(Fake->Journal, nullptr);
    EXPECT_TRUE(Fake->EventListeners.isEmpty());
    EXPECT_FALSE(Window->TeamStatus()->isVisible());
    EXPECT_FALSE(Window->TeamBoardButton()->isVisible());
    EXPECT_FALSE(QFile::exists(OutboxPath()));
}

TEST_F(TeamInMainWindow, TheTeamButtonOpensTheTeamViewInTheBuyersLanguage)
{
    // A service that ~/.pg_service.conf does not name: the view says so without any network.
    Open("[TEAM]\r\nDATABASE=service=no_such_firm_service\r\n");
    Window->show();
    QPushButton* button = Window->TeamBoardButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "EQUIPA");
    EXPECT_FALSE(button->accessibleDescription().isEmpty());
    Fake->SetLanguage(LanguageIndex::English);
    EXPECT_EQ(button->text(), "TEAM");

    button->click();
    TfrmTeamBoard* board = Window->TeamBoardWindow();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), "Team");
    ASSERT_TRUE(WaitFor([&] { return board->lblStatus->text().startsWith("Team disconnected - trying again: "); }));
    // A second click brings the same window forward.
    button->click();
    EXPECT_EQ(Window->TeamBoardWindow(), board);
    Fake->SetLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(board->windowTitle(), "Team");
    EXPECT_EQ(board->Language(), LanguageIndex::Dutch);
    Window.reset();
}

TEST_F(TeamInMainWindow, TheStatusLineCountsWhatWaitsInTheBuyersLanguage)
{
    Sink->FailNext(1'000'000);
    Open("[TEAM]\r\nDATABASE=service=firm\r\n");
    ASSERT_NE(Window->Team(), nullptr);
    EXPECT_EQ(Database, "service=firm");
    ASSERT_EQ(Fake->Journal, &Window->Team()->Recorder());
    Window->show();

    Fake->NotifyAll(NotifyCode::LoggedIn, true);
    for (int n = 1; n <= 2; ++n) {
        const QByteArray line = "line " + QByteArray::number(n);
        Fake->Journal->PurchaseRecorded(MakeTeamSale(n, true), "BUYER7", line);
        Fake->Journal->PurchaseFiled("BUYER7", line);
    }
    for (IClockEventListener* listener : std::as_const(Fake->EventListeners))
        listener->SaleSeen(MakeTeamSale(3));
    // A login, two purchases and a sale wait; the sender's refusals keep them waiting.
    ASSERT_TRUE(WaitFor([&] { return StatusLine() == QString::fromUtf8("Equipa desligada - 4 por enviar"); }));
    EXPECT_TRUE(Window->TeamStatus()->isVisible());

    const struct
    {
        int Language;
        const char* Line;
    } languages[] = {
        {LanguageIndex::English, "Team offline - 4 to send"},
        {LanguageIndex::Dutch, "Team offline - 4 te verzenden"},
    };
    for (const auto& language : languages) {
        Fake->SetLanguage(language.Language);
        EXPECT_EQ(StatusLine(), language.Line);
    }

    // The server is back: everything goes, once.
    Sink->FailNext(0);
    ASSERT_TRUE(WaitFor([&] { return StatusLine() == "Team online"; }));
    EXPECT_EQ(Sink->Stored().size(), 4);
    EXPECT_EQ(Sink->Repeats(), 0);

    // Closed with the engine: the journal is taken back before the engine goes.
    Window.reset();
}

} // namespace
