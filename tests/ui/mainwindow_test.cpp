/*
 * Drives the main window against a fake clock engine: frame registration and layout, the notice
 * line for a set-aside purchase file, Tab and key routing, and the toolbar's login, settings and
 * webcam buttons. Modal dialogs go through the fixture's hook: a test sets dialogHandler to act on
 * the dialog and return its result, and without a handler every dialog is rejected. Effects are
 * checked through the fake's Calls list and fields, and through the settings file in a temporary
 * folder. Tests clear Calls before the step whose calls they check.
 */
#include "clockcircle.h"
#include "clocktile.h"
#include "noticeline.h"
#include "uitestsupport.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "clockwall.h"
#include "enginesettings.h"
#include "loginwindow.h"
#include "mainwindow.h"
#include "settingswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class MainWindow : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The lambda reads dialogHandler only when a dialog opens, so tests can set it after the
        // window exists. FakeEngineWindowOptions fills in fake, which the next lines use at once.
        window = std::make_unique<TfrmMain>(FakeEngineWindowOptions(
            fake, [this](QDialog& aDialog) { return dialogHandler ? dialogHandler(aDialog) : int(QDialog::Rejected); }));
        // Clocks 3 and 9 get lots so that frames showing them have something to show; the Tab
        // tests use them.
        fake->Clock(3).LotNumber = 11;
        fake->Clock(9).LotNumber = 12;
    }

    // A failed ASSERT here ends only Show, and the test body carries on.
    void Show(TClockFrame* aFrame, int aClockNr) { ASSERT_TRUE(DropClockTile(*aFrame, aClockNr)); }

    // Empty by default, which makes every dialog return Rejected.
    std::function<int(QDialog&)> dialogHandler;
    FakeClockEngine* fake = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindow, RegistersItsFramesAndLaysThemOut)
{
    // four clock frames (two shown), the purchases frame, the selector, the toolbar and the notice line
    EXPECT_EQ(fake->Listeners.size(), 8);
    EXPECT_EQ(window->size(), TfrmMain::ClientSize);
    window->show();
    // Lets the layout settle before any geometry is read.
    QCoreApplication::processEvents();
    // Frame rectangles are mapped into window coordinates, so they can be compared with each other
    // and with window->rect().
    const QRect first(window->Clock1()->mapTo(window.get(), QPoint()), window->Clock1()->size());
    const QRect second(window->Clock2()->mapTo(window.get(), QPoint()), window->Clock2()->size());
    // ClockFrame counts from 0, so index 2 is the third frame, hidden while two frames are shown.
    EXPECT_FALSE(window->ClockFrame(2)->isVisible());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(first.top(), second.top());
    EXPECT_LT(first.right(), second.left());
    EXPECT_TRUE(window->rect().contains(first.united(second)));
    EXPECT_GT(window->PurchasesFrame()->y(), first.bottom());
    EXPECT_TRUE(window->rect().contains(window->PurchasesFrame()->geometry()));
}

TEST_F(MainWindow, ACutWriteSetAsideIsToldUntilTheBuyerPressesOk)
{
    window->show();
    EXPECT_TRUE(window->NoticeLine()->isHidden());
    const QString side = QStringLiteral("/data/TRANSACTIONS/B7/transactions.dat.cut");
    fake->NotifyAll(NotifyCode::PurchaseCutSetAside, side);
    TNoticeLine* line = window->NoticeLine();
    ASSERT_TRUE(line->isVisible());
    // The notice is in Portuguese until the language is switched, and it names the set-aside
    // file's path.
    EXPECT_TRUE(line->Text().startsWith(QStringLiteral("O ficheiro de compras"))) << line->Text().toStdString();
    EXPECT_TRUE(line->Text().contains(side));

    // The next auction message does not take its place; a language switch says it again.
    fake->NotifyAll(NotifyCode::Message, QByteArray("Leilão a começar"));
    fake->NotifyAll(NotifyCode::Language, LanguageIndex::English);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->Text().startsWith(QStringLiteral("The purchase file ended"))) << line->Text().toStdString();

    // Shown whole: the label wraps within its room.
    QLabel* label = line->findChild<QLabel*>(QStringLiteral("lblNotice"));
    ASSERT_NE(label, nullptr);
    const QRect room = label->contentsRect();
    // The text is laid out word-wrapped at the label's width with ample height; the height it
    // needs must fit the label's contents.
    EXPECT_LE(label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap, label->text()).height(),
              room.height());

    // A second notice waits its turn; each OK takes one away.
    line->Add([](int) { return QStringLiteral("second"); });
    // The first OK drops the set-aside notice and brings up the queued one.
    line->OkButton()->click();
    EXPECT_EQ(line->Text(), QStringLiteral("second"));
    line->OkButton()->click();
    EXPECT_TRUE(line->isHidden());
    EXPECT_EQ(line->Waiting(), 0);
}

TEST_F(MainWindow, TabMovesTheCurrentClockToTheOtherFrame)
{
    // With no frame showing a clock, Tab leaves Current at 0.
    window->acTabExecute();
    EXPECT_EQ(fake->Current, 0); // no frame shows a clock

    Show(window->Clock1(), 3);
    window->acTabExecute();
    EXPECT_EQ(fake->Current, 3);
    EXPECT_TRUE(window->Clock1()->IsCurrent());
    fake->Calls.clear();
    window->acTabExecute();
    // A second Tab sends nothing, since the one clock shown is already current.
    EXPECT_TRUE(fake->Calls.isEmpty()); // the only clock shown is current already

    Show(window->Clock2(), 9);
    window->show();
    window->activateWindow();
    // Key clicks reach the window's actions only once it is active; the wait makes sure of that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A real Tab key must reach the same action instead of moving focus.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(fake->Current, 9);
    EXPECT_TRUE(window->Clock2()->IsCurrent());
    EXPECT_FALSE(window->Clock1()->IsCurrent());
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(fake->Current, 3);
}

TEST_F(MainWindow, PageKeysAndFunctionKeysGoToTheEngine)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    QTest::keyClick(window.get(), Qt::Key_F3);
    // Shift+F3 adds no call: the expected list holds one "Buy F3", from the plain F3.
    QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(fake->Calls, (QStringList{"PageUp", "PageDown", "Buy F3"}));
}

TEST_F(MainWindow, TheLoginButtonOpensTheLoginWindowAndItsValuesReachTheEngine)
{
    dialogHandler = [](QDialog& aDialog) {
        auto& login = dynamic_cast<TfrmLogin&>(aDialog);
        login.show();
        login.ServerField()->setText(QStringLiteral("127.0.0.9"));
        login.LoginIDField()->setText(QStringLiteral("buyer3"));
        login.PasswordField()->setText(QStringLiteral("pw"));
        login.pnlConnectClick();
        return login.result();
    };
    window->Toolbar()->LoginButton()->click();
    // Only Login calls are compared, so other calls made on the way do not matter.
    EXPECT_EQ(fake->Calls.filter(QStringLiteral("Login")),
              QStringList{QStringLiteral("Login 127.0.0.9 buyer3 pw internet=1")});
    EXPECT_EQ(fake->ServerIP, QByteArray("127.0.0.9"));
    // The login ID is stored upper-cased: "buyer3" becomes "BUYER3".
    EXPECT_EQ(fake->LoginID(), QByteArray("BUYER3"));

    // Logged in, the same button logs out; a cancelled reconnect logs out too.
    fake->LoggedIn = true;
    fake->Calls.clear();
    window->Toolbar()->LoginButton()->click();
    window->HandleToolbarAction(window->Toolbar(), QStringLiteral("LOGIN"), QStringLiteral("CANCELRECONNECT"));
    window->HandleToolbarAction(window->Toolbar(), QStringLiteral("login"), QString());
    EXPECT_EQ(fake->Calls, (QStringList{"Logout", "Logout"}));
}

TEST_F(MainWindow, TheSettingsWindowStoresOnlyWhatWasSaved)
{
    fake->Keys = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 0, -1};
    // A rejected settings window must send nothing to the engine.
    dialogHandler = [](QDialog&) { return int(QDialog::Rejected); };
    window->Toolbar()->SettingsButton()->click();
    EXPECT_FALSE(fake->Calls.contains(QStringLiteral("SetAmountKeys")));

    dialogHandler = [](QDialog& aDialog) {
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        settings.SaveButton()->click();
        return settings.result();
    };
    window->Toolbar()->SettingsButton()->click();
    EXPECT_TRUE(fake->Calls.contains(QStringLiteral("SetAmountKeys")));
    // Saved without edits, the twelve keys come back unchanged, 0 and -1 included.
    EXPECT_EQ(fake->Keys, (TAmountKeys{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 0, -1}));
}

TEST_F(MainWindow, TheSettingsWindowChangesHowManyClocksAreShownAndKeepsIt)
{
    QTemporaryDir folder;
    // The data folder is given with a trailing slash; TSettingsFile reads from it below.
    fake->DataFolder = folder.path() + QLatin1Char('/');
    int offered = 0;
    dialogHandler = [&offered](QDialog& aDialog) {
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        // The combo box index counts from 0, so index + 1 is the frame count offered; 2 is the
        // count in use.
        offered = settings.ClockFramesEdit()->currentIndex() + 1;
        // Index 3 chooses four frames.
        settings.ClockFramesEdit()->setCurrentIndex(3);
        settings.SaveButton()->click();
        return settings.result();
    };
    window->Toolbar()->SettingsButton()->click();
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(window->ClockWall()->FrameCount(), 4);
    EXPECT_FALSE(window->ClockFrame(3)->isHidden());
    EXPECT_EQ(TSettingsFile(fake->DataFolder).Read().ClockFrames, 4);
}

TEST_F(MainWindow, TheSettingsWindowShowsAndStoresTheDailyAutoBuyBudget)
{
    // The budget is in hundredths: 80000 shows as "800.00", and "950,50" typed with a comma is
    // stored as 95050.
    fake->Budget = 80000;
    QString shown;
    dialogHandler = [&shown](QDialog& aDialog) {
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        shown = settings.DailyBudgetEdit()->text();
        settings.DailyBudgetEdit()->setText(QStringLiteral("950,50"));
        settings.SaveButton()->click();
        return settings.result();
    };
    window->Toolbar()->SettingsButton()->click();
    EXPECT_EQ(shown, QStringLiteral("800.00"));
    EXPECT_EQ(fake->Budget, 95050);

    // Emptied: no budget any more.
    dialogHandler = [](QDialog& aDialog) {
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        // Cleared and saved, the budget becomes std::nullopt.
        settings.DailyBudgetEdit()->clear();
        settings.SaveButton()->click();
        return settings.result();
    };
    window->Toolbar()->SettingsButton()->click();
    EXPECT_EQ(fake->Budget, std::nullopt);
}

TEST_F(MainWindow, TheSettingsWindowShowsAndStoresTheTeamDatabaseInTheSettingsFile)
{
    QTemporaryDir folder;
    fake->DataFolder = folder.path() + QLatin1Char('/');
    QString shown = QStringLiteral("not shown");
    dialogHandler = [&shown](QDialog& aDialog) {
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        shown = settings.TeamDatabaseEdit()->text();
        settings.TeamDatabaseEdit()->setText(QStringLiteral("host=db.firm dbname=firm user=desk1"));
        settings.SaveButton()->click();
        return settings.result();
    };
    window->Toolbar()->SettingsButton()->click();
    // No team database is stored yet, so the field starts empty.
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(TSettingsFile(fake->DataFolder).Read().TeamDatabase, "host=db.firm dbname=firm user=desk1");

    // A password is refused in the window, and the file keeps what it had.
    dialogHandler = [&shown](QDialog& aDialog) {
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        shown = settings.TeamDatabaseEdit()->text();
        // A connection string with a password is refused. The stored value stays, and the window
        // shows it the next time it opens.
        settings.TeamDatabaseEdit()->setText(QStringLiteral("host=db.firm dbname=firm password=s3cret"));
        settings.SaveButton()->click();
        return settings.result();
    };
    window->Toolbar()->SettingsButton()->click();
    EXPECT_EQ(shown, QStringLiteral("host=db.firm dbname=firm user=desk1"));
    EXPECT_EQ(TSettingsFile(fake->DataFolder).Read().TeamDatabase, "host=db.firm dbname=firm user=desk1");
}

TEST_F(MainWindow, TheSettingsWindowsLanguageChoiceReachesEveryWindowOnlyWhenSaved)
{
    fake->SetLanguage(LanguageIndex::Dutch);
    struct TCase
    {
        bool Save;
        int Expected;
    };
    const TCase cases[] = {{false, LanguageIndex::Dutch}, {true, LanguageIndex::English}};
    for (const TCase& c : cases) {
        bool dutchChosen = false;
        QString saveCaption;
        dialogHandler = [&](QDialog& aDialog) {
            auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
            // The window opens with the engine's current language (Dutch) checked.
            dutchChosen = settings.LanguageButton(LanguageIndex::Dutch)->isChecked();
            // The window itself speaks the choice at once; the program only after Save.
            settings.LanguageButton(LanguageIndex::English)->click();
            // The caption is English right after the click, while the engine still has Dutch, as
            // the check below confirms.
            saveCaption = settings.SaveButton()->text();
            EXPECT_EQ(fake->Lang, LanguageIndex::Dutch);
            if (c.Save)
                settings.SaveButton()->click();
            // Unsaved, the window is treated as rejected, so Dutch must remain.
            return c.Save ? settings.result() : int(QDialog::Rejected);
        };
        window->Toolbar()->SettingsButton()->click();
        EXPECT_TRUE(dutchChosen) << c.Save;
        EXPECT_EQ(saveCaption, QStringLiteral("SAVE"));
        EXPECT_EQ(fake->Lang, c.Expected) << c.Save;
        // The toolbar caption follows only the saved language.
        EXPECT_EQ(window->Toolbar()->SettingsButton()->text(),
                  c.Save ? QStringLiteral("Settings") : QStringLiteral("Instellingen"));
    }
}

TEST_F(MainWindow, TheWebcamButtonWithoutACurrentClockAsksForOneInTheLanguage)
{
    struct TCase
    {
        int Language;
        const char* Hint;
    };
    const TCase cases[] = {
        {LanguageIndex::Dutch, "Klik eerst op een klok"},
        {LanguageIndex::English, "Click a clock first"},
        {LanguageIndex::Portuguese, "Clique primeiro numa lota"},
    };
    QLabel* line = window->ClockSelector()->InfoLine();
    // Gives the info line an auction message, so the return after the hint can be checked.
    fake->NotifyAll(NotifyCode::Message, QByteArray("Bem-vindo"));
    for (const TCase& c : cases) {
        fake->SetLanguage(c.Language);
        fake->Calls.clear();
        window->Toolbar()->WebcamButton()->click();
        // With no current clock, no webcam is started.
        EXPECT_TRUE(fake->Calls.filter(QStringLiteral("StartWebcam")).isEmpty()) << c.Hint;
        EXPECT_EQ(line->text(), QString::fromUtf8(c.Hint));
        EXPECT_EQ(TextColour(line), QColor(Qt::yellow));
        // The hint goes when its time is up, and the auction's message is back.
        QMetaObject::invokeMethod(window->ClockSelector()->HintTimer(), "timeout");
        EXPECT_EQ(line->text(), QStringLiteral("Bem-vindo"));
        EXPECT_EQ(TextColour(line), QColor(Qt::white));
    }

    Show(window->Clock1(), 3);
    // Clicking the circle makes clock 3 current, so the webcam starts for it and no hint is shown.
    QTest::mouseClick(window->Clock1()->Circle(), Qt::LeftButton);
    window->Toolbar()->WebcamButton()->click();
    EXPECT_EQ(fake->Calls.last(), QStringLiteral("StartWebcam 3"));
    EXPECT_FALSE(window->ClockSelector()->IsHintShown());
}

TEST_F(MainWindow, ALanguageSwitchRecaptionsTheWholeWindow)
{
    fake->SetLanguage(LanguageIndex::English);
    EXPECT_EQ(window->Toolbar()->LoginButton()->text(), QStringLiteral("Login"));
    EXPECT_EQ(window->Toolbar()->SettingsButton()->text(), QStringLiteral("Settings"));
    EXPECT_EQ(window->ClockSelector()->Title()->text(), QStringLiteral("Available Clocks"));
    EXPECT_EQ(window->Clock1()->findChild<QLabel*>(QStringLiteral("lblBuyPrice"))->text(), QStringLiteral("PRICE"));
    fake->SetLanguage(LanguageIndex::Portuguese);
    EXPECT_EQ(window->Toolbar()->LoginButton()->text(), QStringLiteral("Ligar"));
    EXPECT_EQ(window->Clock2()->findChild<QLabel*>(QStringLiteral("lblBuyPrice"))->text(), QStringLiteral("PREÇO"));
}

TEST_F(MainWindow, ClosingWhileLoggedInLogsOutBeforeTheEngineGoes)
{
    fake->LoggedIn = true;
    fake->Calls.clear();
    QStringList atEnd;
    // The fake reports the calls it holds when it is destroyed, which happens when the window
    // goes.
    fake->OnDestroyed = [&atEnd](const QStringList& aCalls) { atEnd = aCalls; };
    // Destroying the window destroys the engine with it, which fires OnDestroyed.
    window.reset();
    // Logged out first, then every listener: the four clock frames and the four other frames.
    QStringList expected{QStringLiteral("Logout")};
    // Eight listeners, matching the eight registered in RegistersItsFramesAndLaysThemOut.
    for (int listener = 0; listener < 8; ++listener)
        expected << QStringLiteral("RemoveListener");
    EXPECT_EQ(atEnd, expected);
}

} // namespace
