/*
 * Drives the login, settings and newsletter dialogs through their widgets and checks what they
 * show, what they hand back and what they ask of the engine. The LoginWindow fixture fills a
 * TfrmLogin from a FakeClockEngine, shows it and waits until it is active. Its tests then read
 * widget state, and they read engine.Calls, the text log of every engine call. Settings tests load
 * values, press Save and compare the dialog's result and returned values, including refusals that
 * keep the window open with a message. Newsletter tests send activation events and write a
 * settings file into a temporary folder.
 */
#include "amountspinbox.h"
#include "quaystyle.h"
#include "uitestsupport.h"
#include "newsletterwindow.h"
#include "loginwindow.h"
#include "settingswindow.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The browser reads these when it starts; the program sets them first thing, so the tests do too.
const bool BrowserEnvironment = [] {
    // Only a process running as root (effective user id 0) turns the browser sandbox off. The
    // immediately invoked lambda runs while this file's static objects are initialised, so the
    // variables are set before any test body runs.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Set on every run, not only as root.
    qputenv("QT_QUICK_BACKEND", "software");
    return true;
}();

// Each test gets a fresh engine and login window; tests that change engine settings must do so
// before calling Open.
class LoginWindow : public UiTest
{
protected:
    // Reads the settings from the engine, so engine.Lang and the other fields must already hold
    // the wanted values. The callback writes the chosen connection back into engine.InternetBuyer,
    // which is why a later Login record can show internet=0.
    void Open()
    {
        login.LoadFromEngine(&engine, [this](bool aInternet) { engine.InternetBuyer = aInternet; });
        login.show();
        login.activateWindow();
        // The focus checks only hold once the window is active, so a window that never activates
        // ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    }

    // Declared before login, so members are destroyed in reverse order and the window goes before
    // the engine it was loaded from.
    FakeClockEngine engine;
    TfrmLogin login;
};

// The chosen language must be visible on the black background, not only checked.
TEST_F(LoginWindow, TheChosenLanguageIsMarkedInYellow)
{
    // Must come before Open, which reads the language while loading.
    engine.Lang = LanguageIndex::Portuguese;
    Open();
    // Only the leftmost 24 pixel columns of each row are scanned, and only an exact Qt::yellow
    // pixel counts, so yellow further right in the button is not seen.
    auto hasYellow = [](QWidget* aButton) {
        const QImage image = aButton->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < std::min(image.width(), 24); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::yellow))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasYellow(login.PortugueseButton()));
    EXPECT_FALSE(hasYellow(login.EnglishButton()));
}

TEST_F(LoginWindow, OpensFromTheEngineSettingsWithTheFocusOnTheFirstFieldToFill)
{
    engine.Lang = LanguageIndex::English;
    Open();
    // The stored identity "buyer7" is shown upper-cased.
    EXPECT_EQ(login.LoginIDField()->text(), QStringLiteral("BUYER7"));
    EXPECT_EQ(login.ServerField()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(login.EnglishButton()->isChecked());
    EXPECT_EQ(login.ConnectButton()->text(), QStringLiteral("CONNECT"));
    // The login ID is already filled, so the password is the first field left to fill.
    EXPECT_TRUE(login.PasswordField()->hasFocus());
    EXPECT_TRUE(login.VersionText()->text().startsWith(QStringLiteral("Quaydesk remote buying - ")));
    // The server field starts hidden until it is asked for.
    EXPECT_TRUE(login.ServerField()->isHidden());

    // A second window with no stored identity puts the focus on the login ID field instead. It is
    // loaded without the callback.
    TfrmLogin empty;
    engine.StoredLoginID.clear();
    empty.LoadFromEngine(&engine);
    empty.show();
    empty.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&empty));
    EXPECT_TRUE(empty.LoginIDField()->hasFocus());
}

// Each stored language opens chosen and in its own words, and connecting keeps it; every choice
// stays whole on screen in every language, with the hidden fields shown too.
TEST_F(LoginWindow, OffersTheThreeLanguagesAndKeepsTheStoredOne)
{
    // Pairs each language with the window title expected in it.
    struct TCase
    {
        int Language;
        const char* Title;
    };
    const TCase cases[] = {
        {LanguageIndex::Dutch, "INLOGGEN"},
        {LanguageIndex::English, "LOGIN"},
        {LanguageIndex::Portuguese, "LIGAR"},
    };
    for (const TCase& c : cases) {
        // A new engine and window per case, so a choice made in one case cannot carry into the
        // next.
        FakeClockEngine stored;
        stored.Lang = c.Language;
        TfrmLogin window;
        window.LoadFromEngine(&stored);
        window.show();
        // Reveals the hidden fields, so the layout checks below run with the window at its
        // fullest.
        window.acShowHideIpExecute();
        QRadioButton* const buttons[] = {window.DutchButton(), window.EnglishButton(), window.PortugueseButton()};
        for (int language = LanguageIndex::Dutch; language <= LanguageIndex::Portuguese; ++language) {
            // buttons[language - 1] reaches buttons[0] for Dutch, so this indexing needs
            // LanguageIndex::Dutch to be 1 and the three values to be consecutive.
            QRadioButton* button = buttons[language - 1];
            EXPECT_EQ(button->isChecked(), language == c.Language) << c.Title << " " << language;
            // A button narrower than its size hint would cut its caption.
            EXPECT_GE(button->width(), button->sizeHint().width()) << c.Title << " " << language;
            const QRect onWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            // Each button must sit inside the window with at least 3 pixels to spare on every
            // side.
            EXPECT_TRUE(window.rect().adjusted(3, 3, -3, -3).contains(onWindow)) << c.Title << " " << language;
        }
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.Title));
        // Screenshots are saved only when the variable names a folder. Each file is named by the
        // language index.
        if (const QString dir = qEnvironmentVariable("QUAY_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QStringLiteral("login-%1.png").arg(c.Language)));
        window.LoginIDField()->setText(QStringLiteral("b1"));
        window.PasswordField()->setText(QStringLiteral("pw"));
        // Connecting must leave both the window's language and the engine's stored language at the
        // case's choice.
        window.pnlConnectClick();
        EXPECT_EQ(window.Language(), c.Language);
        EXPECT_EQ(stored.Lang, c.Language) << c.Title;
    }
}

TEST_F(LoginWindow, AnEmptyFieldTakesTheFocusAndNothingStarts)
{
    Open();
    // Field indexes the fields array below: 0 server, 1 login ID, 2 password.
    struct Case { const char* Server; const char* Login; const char* Password; int Field; };
    // Whitespace-only text counts as empty. In the first case the hidden server field must also be
    // shown, because it is the one that takes the focus.
    const Case cases[] = {{"   ", "B1", "pw", 0}, {"127.0.0.1", " ", "pw", 1}, {"127.0.0.1", "B1", "  ", 2}};
    for (const Case& c : cases) {
        login.ServerField()->setText(QString::fromLatin1(c.Server));
        login.LoginIDField()->setText(QString::fromLatin1(c.Login));
        login.PasswordField()->setText(QString::fromLatin1(c.Password));
        login.ConnectButton()->click();
        QLineEdit* fields[] = {login.ServerField(), login.LoginIDField(), login.PasswordField()};
        EXPECT_TRUE(fields[c.Field]->hasFocus()) << c.Field;
        EXPECT_TRUE(fields[c.Field]->isVisible()) << c.Field;
        EXPECT_TRUE(login.isVisible());
    }
    // No attempt reaches the engine: not even a language change is recorded.
    EXPECT_TRUE(engine.Calls.isEmpty());
}

TEST_F(LoginWindow, CtrlAltIShowsAndHidesTheServerFields)
{
    Open();
    // The same chord toggles, so the second press hides both again.
    QTest::keyClick(&login, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(login.ServerField()->isHidden());
    EXPECT_FALSE(login.ConnectionTypeGroup()->isHidden());
    QTest::keyClick(&login, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(login.ServerField()->isHidden());
    EXPECT_TRUE(login.ConnectionTypeGroup()->isHidden());
}

TEST_F(LoginWindow, EnterInThePasswordConnectsWithTheChosenLanguageAndConnection)
{
    Open();
    // Shows the connection choice first, so LocalButton can be clicked.
    login.acShowHideIpExecute();
    login.LocalButton()->click();
    login.EnglishButton()->click();
    EXPECT_EQ(login.ConnectButton()->text(), QStringLiteral("CONNECT"));
    EXPECT_EQ(engine.Lang, LanguageIndex::Portuguese); // the program follows only on connect
    login.LoginIDField()->setText(QStringLiteral("buyer9"));
    QTest::keyClicks(login.PasswordField(), QStringLiteral("s3cret"));
    // Return in the password field connects just as the button does.
    QTest::keyClick(login.PasswordField(), Qt::Key_Return);

    EXPECT_EQ(login.result(), QDialog::Accepted);
    // The language is sent before the login. "SetLanguage 2" is English's index, and internet=0
    // comes from LocalButton through Open's callback.
    EXPECT_EQ(engine.Calls, (QStringList{"SetLanguage 2", "Login 127.0.0.1 buyer9 s3cret internet=0"}));
    // Typed as "buyer9", handed back upper-cased.
    EXPECT_EQ(login.LoginID(), QStringLiteral("BUYER9"));
    EXPECT_FALSE(login.InternetBuyer());
}

TEST(SettingsWindow, ReturnsTheValuesItWasGivenUnlessEdited)
{
    TfrmSettings settings;
    // One value per key, F1 to F12. KeyEdit is 1-based: KeyEdit(9) shows keys[8] = 1000 with a
    // group separator as "1,000".
    const TAmountKeys keys = {5, 10, 15, 20, 25, 30, 35, 40, 1000, 9999, 0, -1};
    settings.LoadAmountKeys(keys);
    EXPECT_EQ(settings.KeyEdit(9)->text(), QStringLiteral("1,000"));
    EXPECT_EQ(settings.KeyEdit(10)->text(), QStringLiteral("9,999"));
    settings.SaveButton()->click();
    EXPECT_EQ(settings.result(), QDialog::Accepted);
    EXPECT_EQ(settings.AmountKeys(), keys);

    TfrmSettings edited;
    edited.LoadAmountKeys(keys);
    // KeyEdit(2) edits keys[1], so only that entry changes to 12.
    edited.KeyEdit(2)->setValue(12);
    edited.SaveButton()->click();
    TAmountKeys expected = keys;
    expected[1] = 12;
    EXPECT_EQ(edited.AmountKeys(), expected);

    // Opened without loading anything. Cancel holds the default focus, so a stray Enter does not
    // save.
    TfrmSettings cancelled;
    cancelled.show();
    cancelled.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cancelled));
    EXPECT_TRUE(cancelled.CancelButton()->hasFocus());
    cancelled.CancelButton()->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(SettingsWindow, KeepsEveryAmountKeyWithinOneToNineThousandNineHundredNinetyNine)
{
    // Stored values out of range show and save as the key's default; F11 and F12 stay fixed.
    TfrmSettings stored;
    // -3, 0 and 10000 fall outside 1 to 9999, so keys 1 to 3 show their defaults 1, 2 and 3. The
    // whole saved array must equal DefaultAmountKeys, so the other stored values must already be
    // the defaults.
    stored.LoadAmountKeys({-3, 0, 10000, 4, 5, 6, 7, 8, 9, 10, 3, 5});
    EXPECT_EQ(stored.KeyEdit(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(stored.KeyEdit(2)->text(), QStringLiteral("2"));
    EXPECT_EQ(stored.KeyEdit(3)->text(), QStringLiteral("3"));
    stored.SaveButton()->click();
    EXPECT_EQ(stored.AmountKeys(), DefaultAmountKeys);

    // Typed text out of range does not stick: a fifth digit or a minus is refused as it is typed,
    // and a 0 left in the edit gives way to its last valid value.
    struct TTyped { const char* Text; int Saved; const char* Shown; };
    // For "10000" the fifth keystroke is refused, leaving 1000, which shows as "1,000". For "0"
    // the edit falls back to its last valid value, 4.
    const TTyped typed[] = {{"-3", 4, "4"},       {"0", 4, "4"},     {"10000", 1000, "1,000"},
                            {"9999", 9999, "9,999"}, {"1", 1, "1"}, {"250", 250, "250"}};
    for (const TTyped& t : typed) {
        TfrmSettings window;
        window.LoadAmountKeys(DefaultAmountKeys);
        window.show();
        // KeyEdit(4) maps to AmountKeys()[3].
        QSpinBox* edit = window.KeyEdit(4);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(t.Text));
        window.SaveButton()->click();
        EXPECT_EQ(window.AmountKeys()[3], t.Saved) << t.Text;
        EXPECT_EQ(edit->text(), QString::fromLatin1(t.Shown)) << t.Text;
    }
}

TEST(SettingsWindow, TheDailyAutoBuyBudgetIsAnAmountOrEmptyForNone)
{
    TfrmSettings loaded;
    loaded.SetLanguage(LanguageIndex::English);
    // The budget is kept in hundredths: 80000 shows as "800.00".
    loaded.LoadDailyAutoBuyBudget(80000);
    EXPECT_EQ(loaded.DailyBudgetEdit()->text(), QStringLiteral("800.00"));
    loaded.SaveButton()->click();
    EXPECT_EQ(loaded.result(), QDialog::Accepted);
    EXPECT_EQ(loaded.DailyAutoBuyBudget(), 80000);

    struct TTyped { const char* Text; std::optional<std::int64_t> Saved; };
    // Blank text means no budget (nullopt), and surrounding spaces are dropped. A comma is taken
    // as the decimal mark, so "1250,5" saves 125050.
    const TTyped taken[] = {{"", std::nullopt}, {"   ", std::nullopt}, {"1250,5", 125050}, {" 300 ", 30000},
                            {"0", 0}, {"99.99", 9999}};
    for (const TTyped& t : taken) {
        TfrmSettings window;
        window.LoadDailyAutoBuyBudget(50000);
        window.DailyBudgetEdit()->setText(QString::fromLatin1(t.Text));
        window.SaveButton()->click();
        EXPECT_EQ(window.result(), QDialog::Accepted) << t.Text;
        EXPECT_EQ(window.DailyAutoBuyBudget(), t.Saved) << t.Text;
    }

    // Refused: the window stays open, says why and keeps what it was given, the keys included.
    for (const char* typed : {"-5", "abc", "12.345", "1 000", "8,00,0", "800 EUR"}) {
        // Each of these texts is refused: a sign, letters, three decimals, a space inside the
        // number, a misplaced comma, or a currency word.
        TfrmSettings window;
        window.SetLanguage(LanguageIndex::English);
        window.LoadAmountKeys({5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 0, -1});
        window.LoadDailyAutoBuyBudget(50000);
        // The key edit has changed, yet after the refused save AmountKeys()[0] must still be 5: a
        // refused save hands nothing over.
        window.KeyEdit(1)->setValue(7);
        window.DailyBudgetEdit()->setText(QString::fromLatin1(typed));
        window.SaveButton()->click();
        EXPECT_NE(window.result(), QDialog::Accepted) << typed;
        // The reason is given in the window's language, upper-cased.
        EXPECT_EQ(window.BudgetMessage(), QStringLiteral("THE BUDGET IS AN AMOUNT, E.G. 800.00, OR EMPTY FOR NONE")) << typed;
        EXPECT_EQ(window.DailyAutoBuyBudget(), 50000) << typed;
        EXPECT_EQ(window.AmountKeys()[0], 5) << typed;
    }

    TfrmSettings portuguese;
    portuguese.SetLanguage(LanguageIndex::Portuguese);
    // In Portuguese, an empty budget is described by the placeholder as "NENHUM".
    EXPECT_EQ(portuguese.DailyBudgetEdit()->placeholderText(), QStringLiteral("NENHUM"));
    portuguese.DailyBudgetEdit()->setText(QStringLiteral("x"));
    portuguese.SaveButton()->click();
    EXPECT_EQ(portuguese.BudgetMessage(), QString::fromUtf8("O ORÇAMENTO É UM VALOR, P. EX. 800.00, OU VAZIO PARA NENHUM"));
}

// The team server's connection text: taken as typed (trimmed), emptied for no team; one with a
// password is refused with the setting's own reason, which never repeats the secret.
TEST(SettingsWindow, TheTeamDatabaseIsAConnectionTextWithoutAPassword)
{
    struct TTyped { const char* Text; const char* Saved; };
    // Text is taken with its surrounding spaces trimmed; an empty text means no team.
    const TTyped taken[] = {{"service=firm", "service=firm"},
                            {"  host=10.0.0.5 port=5433 dbname=firm user=desk1 sslmode=require ",
                             "host=10.0.0.5 port=5433 dbname=firm user=desk1 sslmode=require"},
                            {"postgresql://desk1@db.firm/firm", "postgresql://desk1@db.firm/firm"},
                            {"", ""}};
    for (const TTyped& t : taken) {
        TfrmSettings window;
        // The earlier value that a refused save must leave in place.
        window.LoadTeamDatabase(QStringLiteral("service=old"));
        window.TeamDatabaseEdit()->setText(QString::fromLatin1(t.Text));
        window.SaveButton()->click();
        EXPECT_EQ(window.result(), QDialog::Accepted) << t.Text;
        EXPECT_EQ(window.TeamDatabase(), QString::fromLatin1(t.Saved)) << t.Text;
    }
    // Each text is refused: a password keyword, a password inside a URI, and an unclosed quote.
    for (const char* typed : {"host=db dbname=firm password=s3cret", "postgresql://desk1:s3cret@db/firm",
                              "host=db dbname='unclosed"}) {
        TfrmSettings window;
        window.SetLanguage(LanguageIndex::English);
        window.LoadTeamDatabase(QStringLiteral("service=old"));
        window.LoadDailyAutoBuyBudget(50000);
        // A valid budget typed alongside must not be taken over when the team text is refused.
        window.DailyBudgetEdit()->setText(QStringLiteral("600"));
        window.TeamDatabaseEdit()->setText(QString::fromLatin1(typed));
        window.SaveButton()->click();
        EXPECT_NE(window.result(), QDialog::Accepted) << typed;
        // The message is the window's prefix followed by the setting's own reason; the stream
        // prints it when the check fails.
        EXPECT_TRUE(window.TeamDatabaseMessage().startsWith(QStringLiteral("THE TEAM DATABASE IS REFUSED: The team database setting")))
            << window.TeamDatabaseMessage().toStdString();
        EXPECT_FALSE(window.TeamDatabaseMessage().contains(QStringLiteral("s3cret"))) << typed;
        EXPECT_EQ(window.TeamDatabase(), QStringLiteral("service=old")) << typed;
        EXPECT_EQ(window.DailyAutoBuyBudget(), 50000) << typed; // nothing taken over
    }
    TfrmSettings dutch;
    dutch.SetLanguage(LanguageIndex::Dutch);
    // A password given as a keyword is refused in Dutch as well.
    dutch.TeamDatabaseEdit()->setText(QStringLiteral("password=x host=db"));
    dutch.SaveButton()->click();
    EXPECT_TRUE(dutch.TeamDatabaseMessage().startsWith(QStringLiteral("DE TEAMDATABASE IS GEWEIGERD: ")));
    EXPECT_EQ(dutch.TeamDatabaseEdit()->placeholderText(), QStringLiteral("GEEN: DIT BUREAU WERKT ALLEEN"));
}

// The fixed-size window keeps the budget row, its refusal and the language choice between the
// keys and the buttons, whole, in each of its languages.
TEST(SettingsWindow, TheBudgetRowItsRefusalAndTheLanguagesFitAboveTheButtons)
{
    // Applying the program's style changes the application style sheet, so the old one is kept and
    // restored at the end for the tests that follow.
    const QString previous = qApp->styleSheet();
    QuayStyle::Apply(*qApp);
    for (int language : {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese}) {
        TfrmSettings window;
        window.SetLanguage(language);
        window.show();
        // An invalid budget makes the refusal label appear, so the layout is checked with it
        // shown.
        window.DailyBudgetEdit()->setText(QStringLiteral("x"));
        window.SaveButton()->click();
        // Lets the layout settle before any geometry is read.
        QCoreApplication::processEvents();
        // Maps a widget's rectangle into window coordinates, so widgets under different parents
        // can be compared.
        auto inWindow = [&window](const QWidget* aWidget) { return QRect(aWidget->mapTo(&window, QPoint(0, 0)), aWidget->size()); };
        const QRect budget = inWindow(window.DailyBudgetEdit());
        const QRect save = inWindow(window.SaveButton());
        const auto* message = window.findChild<QLabel*>(QStringLiteral("lblBudgetMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(window.rect().contains(budget)) << language;
        // The refusal must fit on one line at its full text width.
        EXPECT_GE(message->width(), message->fontMetrics().horizontalAdvance(message->text())) << language;
        // The budget row starts below the sixth key's edit.
        EXPECT_GT(budget.top(), inWindow(window.KeyEdit(6)).bottom()) << language;
        // Each language button must start below the refusal message and end above Save.
        int below = inWindow(message).bottom();
        for (int choice : {LanguageIndex::Portuguese, LanguageIndex::English, LanguageIndex::Dutch}) {
            const QRadioButton* button = window.LanguageButton(choice);
            EXPECT_GE(button->width(), button->sizeHint().width()) << language << " " << choice;
            EXPECT_GE(button->height(), button->sizeHint().height()) << language << " " << choice;
            EXPECT_GT(inWindow(button).top(), below) << language << " " << choice;
            EXPECT_LT(inWindow(button).bottom(), save.top()) << language << " " << choice;
            EXPECT_TRUE(window.rect().contains(inWindow(button))) << language << " " << choice;
        }
        // The team database's row and its refusal below the languages, above the buttons.
        window.TeamDatabaseEdit()->setText(QStringLiteral("password=x"));
        // A second refusal shows the team message under the languages.
        window.SaveButton()->click();
        QCoreApplication::processEvents();
        const auto* teamMessage = window.findChild<QLabel*>(QStringLiteral("lblTeamMessage"));
        ASSERT_NE(teamMessage, nullptr);
        const QRect team = inWindow(window.TeamDatabaseEdit());
        EXPECT_GT(team.top(), inWindow(window.LanguageButton(LanguageIndex::Dutch)).bottom()) << language;
        EXPECT_LT(inWindow(teamMessage).bottom(), save.top()) << language;
        // The wrapped team message must get all the height its text needs at its width.
        EXPECT_GE(teamMessage->height(), teamMessage->heightForWidth(teamMessage->width())) << language;
        // The team text field is kept at least 300 pixels wide.
        EXPECT_GE(team.width(), 300) << language;
        if (const QString dir = qEnvironmentVariable("QUAY_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QStringLiteral("settings-budget-%1.png").arg(language)));
    }
    // Restores the style sheet saved at the start.
    qApp->setStyleSheet(previous);
}

// Each language is named in its own words whatever the window shows; a choice recaptions the
// window at once and Save hands it over.
TEST(SettingsWindow, OffersTheThreeLanguagesEachInItsOwnWords)
{
    TfrmSettings window;
    // A set language checks its button and recaptions the window, here Save as "OPSLAAN".
    window.SetLanguage(LanguageIndex::Dutch);
    EXPECT_TRUE(window.LanguageButton(LanguageIndex::Dutch)->isChecked());
    EXPECT_EQ(window.SaveButton()->text(), QStringLiteral("OPSLAAN"));
    // Whichever language the window is in, each button keeps the name of its own language.
    for (int shown : {LanguageIndex::Portuguese, LanguageIndex::English, LanguageIndex::Dutch}) {
        window.LanguageButton(shown)->click();
        EXPECT_EQ(window.Language(), shown);
        EXPECT_EQ(window.LanguageButton(LanguageIndex::Dutch)->text(), QStringLiteral("NEDERLANDS")) << shown;
        EXPECT_EQ(window.LanguageButton(LanguageIndex::English)->text(), QStringLiteral("ENGLISH")) << shown;
        EXPECT_EQ(window.LanguageButton(LanguageIndex::Portuguese)->text(), QString::fromUtf8("PORTUGUÊS")) << shown;
    }
    // Choosing English recaptions Save at once.
    window.LanguageButton(LanguageIndex::English)->click();
    EXPECT_EQ(window.SaveButton()->text(), QStringLiteral("SAVE"));
    window.SaveButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.Language(), LanguageIndex::English);
}

TEST(NewsletterWindow, ReloadsWheneverItBecomesActive)
{
    // The window loads the address it was constructed with.
    TFrmNewsLetter newsletter(QUrl(QStringLiteral("http://127.0.0.1:9/newsletter")));
    EXPECT_TRUE(newsletter.windowTitle().isEmpty());
    // Opens untitled and maximised.
    EXPECT_TRUE(newsletter.windowState() & Qt::WindowMaximized);
    // Each activation starts a navigation, so two events make two navigations to the same address.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&newsletter, &activate);
    QApplication::sendEvent(&newsletter, &activate);
    EXPECT_EQ(newsletter.Navigations(), 2);
    EXPECT_EQ(newsletter.WebBrowser()->page()->requestedUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/newsletter")));
}

TEST(NewsletterWindow, TheSettingsFileMayOverrideTheBuiltInAddress)
{
    // The trailing slash lets the folder and the file name be joined into a path by simple
    // concatenation.
    QTemporaryDir folder;
    const QString dataFolder = folder.path() + QLatin1Char('/');
    // Without a settings file, the built-in address is used.
    EXPECT_EQ(TFrmNewsLetter::ConfiguredAddress(dataFolder), QUrl(QString::fromLatin1(DefaultNewsletterAddress)));
    QFile settings(dataFolder + QStringLiteral("farbid.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // An INI file with CRLF line ends, whose [settings] section holds the newsletter address.
    settings.write("[settings]\r\nnewsletter=http://127.0.0.5:8080/news\r\n");
    settings.close();
    EXPECT_EQ(TFrmNewsLetter::ConfiguredAddress(dataFolder), QUrl(QStringLiteral("http://127.0.0.5:8080/news")));
}

} // namespace
