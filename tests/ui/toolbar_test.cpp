/*
 * Tests the main toolbar frame as it reacts to the notifications of a fake engine. Set-up gives it
 * its connecting animation, records each action it raises as "action/param", and registers it with
 * the engine. State sends the notifications of one connection state in a fixed order, and the
 * tests then check the status line's text and colour, the login button's caption, look and enabled
 * state, the busy animation, and the connection square's colour. One test calls the static file
 * error translation without any widget.
 */
#include "uitestsupport.h"
#include "maintoolbarframe.h"

#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using Face = TMainToolbarFrame::TLoginFace;

class Toolbar : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The last test swaps in a path that does not exist to check the toolbar without an
        // animation.
        toolbar.SetAnimationFile(QStringLiteral(QUAY_CONNECTING_ANIMATION));
        toolbar.SetOnToolbarAction([this](TMainToolbarFrame*, const QString& aAction, const QString& aParam) {
            // An action without a parameter is recorded with a trailing slash, as in "LOGIN/".
            actions << aAction + QLatin1Char('/') + aParam;
        });
        engine.AddListener(&toolbar);
        toolbar.show();
    }

    // What the engine sends for one connection state.
    void State(int aState, QVariant aInfo = {})
    {
        // Logged-in changes go out before the connection state, and a refusal's login result goes
        // out after it, so the result's text is the last thing written to the status line.
        if (aState == ConnectionState::ServerLoggedIn)
            engine.NotifyAll(NotifyCode::LoggedIn, true);
        if (aState == ConnectionState::ServerLoginRefused || aState == ConnectionState::ServerClosed
            || aState == ConnectionState::Reconnecting)
            engine.NotifyAll(NotifyCode::LoggedIn, false);
        engine.NotifyAll(NotifyCode::ConnectionState, aState);
        if (aState == ConnectionState::ServerLoginRefused)
            engine.NotifyAll(NotifyCode::LoginResult, aInfo);
    }

    QString Status() const { return toolbar.StatusLine()->text(); }
    // Only pure red counts; any other colour, such as the normal one, reads as not red.
    bool StatusIsRed() const { return TextColour(toolbar.StatusLine()) == QColor(Qt::red); }
    QString LoginCaption() const { return toolbar.LoginButton()->text(); }

    FakeClockEngine engine;
    TMainToolbarFrame toolbar;
    QStringList actions;
};

TEST_F(Toolbar, AFailedLoginEndsWithTheReasonInRedAndTheLoginFace)
{
    // While a login is under way, the animation runs and the login button is disabled with the
    // busy look.
    State(ConnectionState::LoginStarted);
    EXPECT_TRUE(toolbar.IsBusyShown());
    EXPECT_EQ(toolbar.Animation()->state(), QMovie::Running);
    EXPECT_EQ(Status(), QStringLiteral(" A ligar...por favor aguarde."));
    EXPECT_FALSE(StatusIsRed());
    EXPECT_FALSE(toolbar.LoginButton()->isEnabled());
    EXPECT_EQ(QuayStyle::Look(toolbar.LoginButton()), QStringLiteral("busy"));

    // The refusal's reason replaces the connecting text, and the button returns to its login face,
    // enabled.
    State(ConnectionState::ServerLoginRefused, static_cast<int>(TLoginResult::InvalidPassword));
    EXPECT_FALSE(toolbar.IsBusyShown());
    EXPECT_EQ(Status(), QStringLiteral(" Senha incorreta"));
    EXPECT_TRUE(StatusIsRed());
    EXPECT_EQ(LoginCaption(), QStringLiteral("Ligar"));
    EXPECT_TRUE(toolbar.LoginButton()->isEnabled());
    EXPECT_EQ(QuayStyle::Look(toolbar.LoginButton()), QStringLiteral("ready"));
}

TEST_F(Toolbar, LoginResultsShowTheirTextOrKeepNotConnected)
{
    // Results 0, 1, 2 and 7 each give their own text, with 0 not in red; for 3 and for an unknown
    // 200, the text of the refused state stays. The cases run one after another on the same
    // toolbar.
    struct Case { int Result; const char* Status; bool Red; };
    const Case cases[] = {
        {0, " Ligado", false},
        {1, " Utilizador incorreto", true},
        {2, " Senha incorreta", true},
        {7, " Este utilizador já está ligado", true},
        {3, " Desligado", true}, // blocked: the refusal's text stays
        {200, " Desligado", true},
    };
    for (const Case& c : cases) {
        State(ConnectionState::ServerLoginRefused, c.Result);
        EXPECT_EQ(Status(), QString::fromUtf8(c.Status)) << c.Result;
        EXPECT_EQ(StatusIsRed(), c.Red) << c.Result;
    }
}

TEST_F(Toolbar, AReconnectOffersCancelAndASuccessfulLoginClearsIt)
{
    // A reconnect turns the login button into a cancel button and remembers CANCELRECONNECT as the
    // parameter for its next click.
    State(ConnectionState::Reconnecting);
    EXPECT_EQ(LoginCaption(), QStringLiteral("Cancelar"));
    EXPECT_EQ(toolbar.PendingAction(), QStringLiteral("CANCELRECONNECT"));
    EXPECT_EQ(Status(), QStringLiteral(" Desligado...a tentar ligar...por favor aguarde..."));
    EXPECT_TRUE(StatusIsRed());
    EXPECT_TRUE(toolbar.IsBusyShown());

    // The reconnect's own login attempt keeps the button usable and its face.
    State(ConnectionState::LoginStarted);
    EXPECT_TRUE(toolbar.LoginButton()->isEnabled());
    EXPECT_EQ(LoginCaption(), QStringLiteral("Cancelar"));
    // A failed login inside a reconnect keeps the cancel face.
    State(ConnectionState::ServerLoginRefused, static_cast<int>(TLoginResult::Failure));
    EXPECT_EQ(LoginCaption(), QStringLiteral("Cancelar"));

    State(ConnectionState::LoginStarted);
    // Only a successful login brings the logout face and drops the pending cancel.
    State(ConnectionState::ServerLoggedIn);
    EXPECT_EQ(toolbar.LoginFace(), Face::Logout);
    EXPECT_EQ(LoginCaption(), QStringLiteral("Sair"));
    EXPECT_EQ(Status(), QStringLiteral(" Ligado"));
    EXPECT_FALSE(StatusIsRed());
    EXPECT_FALSE(toolbar.IsBusyShown());
    EXPECT_TRUE(toolbar.PendingAction().isEmpty());

    // With nothing pending, the click raises LOGIN with an empty parameter.
    toolbar.LoginButton()->click();
    EXPECT_EQ(actions, QStringList{QStringLiteral("LOGIN/")});
}

TEST_F(Toolbar, CancellingAReconnectAsksForLogoutAndShowsNotConnectedAtOnce)
{
    State(ConnectionState::Reconnecting);
    // The click sends the pending parameter and turns the toolbar to not connected at once,
    // without waiting for the engine.
    toolbar.LoginButton()->click();
    EXPECT_EQ(actions, QStringList{QStringLiteral("LOGIN/CANCELRECONNECT")});
    EXPECT_EQ(LoginCaption(), QStringLiteral("Ligar"));
    EXPECT_EQ(Status(), QStringLiteral(" Desligado"));
    EXPECT_TRUE(StatusIsRed());
    EXPECT_FALSE(toolbar.IsBusyShown());
    EXPECT_TRUE(toolbar.PendingAction().isEmpty());
}

TEST_F(Toolbar, TheConnectionSquareShowsTheLineQuality)
{
    struct Case { int Quality; QColor Colour; };
    const Case cases[] = {
        {1, QColor(141, 248, 78)}, {2, QColor(Qt::yellow)}, {3, QColor(245, 165, 14)}, {4, QColor(Qt::red)},
        {9, QColor(Qt::red)}, // an unknown class changes nothing
    };
    // The point lies inside the painted square.
    const QPoint inside(20, 2);
    for (const Case& c : cases) {
        // Classes 1 to 4 each give their own colour; class 9 leaves the red of the case before it,
        // since the cases run in order.
        engine.NotifyAll(NotifyCode::LineQuality, c.Quality);
        EXPECT_EQ(PaintedColour(toolbar.ConnectionSquare(), inside), c.Colour) << c.Quality;
    }
    // A closed connection paints the square black, whatever the last quality was.
    State(ConnectionState::ServerClosed);
    EXPECT_EQ(PaintedColour(toolbar.ConnectionSquare(), inside), QColor(Qt::black));
    EXPECT_EQ(Status(), QStringLiteral(" Desligado"));
}

TEST_F(Toolbar, ALineThatStopsAnsweringIsNotShownAsConnected)
{
    State(ConnectionState::ServerLoggedIn);
    ASSERT_EQ(Status(), QStringLiteral(" Ligado"));
    // While logged in, an unusable line replaces the status with a red warning, and a usable class
    // brings back the logged-in text.
    engine.NotifyAll(NotifyCode::LineQuality, LineQuality::Unusable);
    EXPECT_EQ(Status(), QStringLiteral(" O leilão não responde - compras desligadas"));
    EXPECT_TRUE(StatusIsRed());
    engine.NotifyAll(NotifyCode::LineQuality, LineQuality::Average);
    EXPECT_EQ(Status(), QStringLiteral(" Ligado"));
    EXPECT_FALSE(StatusIsRed());

    // Not logged in, a bad line changes only the square: the status keeps its own news.
    State(ConnectionState::ServerClosed);
    engine.NotifyAll(NotifyCode::LineQuality, LineQuality::Unusable);
    EXPECT_EQ(Status(), QStringLiteral(" Desligado"));
}

TEST_F(Toolbar, ButtonsRaiseTheirActionsAndTheSquareActsAsTheLoginButton)
{
    toolbar.SettingsButton()->click();
    toolbar.WebcamButton()->click();
    // Only a release is sent, with no press first, and it still raises LOGIN like the login
    // button.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(toolbar.ConnectionSquare(), &release);
    // Settings carries the parameter MAIN, and the webcam action carries none.
    EXPECT_EQ(actions, (QStringList{QStringLiteral("SETTINGS/MAIN"), QStringLiteral("WEBCAM/"),
                                    QStringLiteral("LOGIN/")}));
}

TEST_F(Toolbar, ALanguageSwitchRecaptionsTheButtonsAndTheStatus)
{
    State(ConnectionState::ServerLoggedIn);
    struct Case { int Language; const char* Login; const char* Settings; const char* Status; };
    // Language 1 gives Dutch, 2 English and 3 Portuguese texts; the webcam caption is the same in
    // all three.
    const Case cases[] = {
        {1, "Uitloggen", "Instellingen", " Verbonden met de veiling"},
        {2, "Logout", "Settings", " Connected"},
        {3, "Sair", "Configuração", " Ligado"},
    };
    for (const Case& c : cases) {
        engine.NotifyAll(NotifyCode::Language, c.Language);
        EXPECT_EQ(LoginCaption(), QString::fromUtf8(c.Login));
        EXPECT_EQ(toolbar.SettingsButton()->text(), QString::fromUtf8(c.Settings));
        EXPECT_EQ(Status(), QString::fromUtf8(c.Status));
        EXPECT_EQ(toolbar.WebcamButton()->text(), QStringLiteral("Webcam"));
    }
}

TEST_F(Toolbar, AMissingAnimationLeavesTheSquareEmptyAndWorking)
{
    // A separate toolbar with a missing animation still reports busy and sets the connecting text;
    // it gets only the state notification, not the helper's logged-in one.
    TMainToolbarFrame bare;
    bare.SetAnimationFile(QStringLiteral("/nonexistent/web.gif"));
    engine.AddListener(&bare);
    engine.NotifyAll(NotifyCode::ConnectionState, ConnectionState::LoginStarted);
    EXPECT_FALSE(bare.Animation()->isValid());
    EXPECT_TRUE(bare.IsBusyShown());
    EXPECT_EQ(bare.StatusLine()->text(), QStringLiteral(" A ligar...por favor aguarde."));
}

TEST_F(Toolbar, AnUnsavedPurchaseHoldsTheStatusLineInRedUntilItIsSaved)
{
    State(ConnectionState::ServerLoggedIn);
    // The problem has two lines: the system's reason with the failing path, then the file holding
    // the unsaved purchases, whose markup must show as plain characters.
    const QString problem = QStringLiteral("Cannot write the purchase to \"/data/TRANSACTIONS/B7/transactions.dat\": "
                                           "No space left on device (errno 28)\n"
                                           "/home/buyer/Documents/<b>quaydesk-unsaved-purchases-BUYER7</b>.dat");
    engine.NotifyAll(NotifyCode::PurchasesNotSaved, problem);

    // The system's English reason in the buyer's own words on the screen, as it is in the tool tip.
    struct Case { int Language; const char* Opening; const char* Reason; };
    const Case cases[] = {{1, " AANKOOP NIET OPGESLAGEN: ", "de schijf is vol"},
                          {2, " PURCHASE NOT SAVED: ", "the disk is full"},
                          {3, " COMPRA NÃO GUARDADA: ", "o disco está cheio"}};
    for (const Case& c : cases) {
        engine.NotifyAll(NotifyCode::Language, c.Language);
        EXPECT_TRUE(Status().startsWith(QString::fromUtf8(c.Opening))) << Status().toStdString();
        EXPECT_TRUE(Status().contains(QString::fromUtf8(c.Reason))) << Status().toStdString();
        // In the status line the English reason is replaced by the translation, while the tool tip
        // keeps it word for word.
        EXPECT_FALSE(Status().contains(QStringLiteral("No space left on device")));
        EXPECT_TRUE(toolbar.StatusLine()->toolTip().contains(QStringLiteral("No space left on device (errno 28)")));
        EXPECT_TRUE(Status().endsWith(QStringLiteral("/home/buyer/Documents/<b>quaydesk-unsaved-purchases-BUYER7</b>.dat")));
        EXPECT_TRUE(StatusIsRed());
        // Read whole in the status line, not cut.
        QLabel* line = toolbar.StatusLine();
        const QRect room = line->contentsRect();
        // The height of 1000 only bounds the measurement; the wrapped text must fit both the width
        // and the height of the label's contents.
        const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap, Status());
        EXPECT_LE(needed.height(), room.height()) << c.Language;
        EXPECT_LE(needed.width(), room.width()) << c.Language;
    }
    EXPECT_EQ(toolbar.StatusLine()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(toolbar.StatusLine()->toolTip().contains(QStringLiteral("transactions.dat")));

    // A connection change does not wipe it; it shows again once the purchases are saved.
    State(ConnectionState::Reconnecting);
    EXPECT_TRUE(Status().contains(QStringLiteral("o disco está cheio")));
    EXPECT_TRUE(StatusIsRed());
    State(ConnectionState::ServerLoggedIn);
    // An empty problem clears the warning, so the connection's own status shows again.
    engine.NotifyAll(NotifyCode::PurchasesNotSaved, QString());
    EXPECT_EQ(Status(), QStringLiteral(" Ligado"));
    EXPECT_FALSE(StatusIsRed());
}

TEST(ToolbarFileError, CommonSystemReasonsAreTranslatedOthersStayAsTheSystemSaysThem)
{
    struct Case { const char* System; const char* Portuguese; const char* Dutch; };
    const Case cases[] = {
        {"No space left on device (errno 28)", "o disco está cheio", "de schijf is vol"},
        {"Permission denied (errno 13)", "sem permissão para escrever o ficheiro", "geen toestemming om het bestand te schrijven"},
        {"Operation not permitted (errno 1)", "sem permissão para escrever o ficheiro", "geen toestemming om het bestand te schrijven"},
        {"Read-only file system (errno 30)", "o disco só permite leitura", "de schijf kan alleen gelezen worden"},
        {"Input/output error (errno 5)", "o disco deu um erro de leitura ou escrita", "de schijf gaf een lees- of schrijffout"},
        {"No such file or directory (errno 2)", "a pasta do ficheiro não existe", "de map van het bestand bestaat niet"},
        {"Too many open files (errno 24)", "Too many open files (errno 24)", "Too many open files (errno 24)"},
        {"errno 28 but not at the end", "errno 28 but not at the end", "errno 28 but not at the end"},
    };
    for (const Case& c : cases) {
        // Only a reason ending in one of the listed errno values is translated, and errno 1 and 13
        // share one text. Errno 24, and an errno that is not at the end, come back unchanged.
        EXPECT_EQ(TMainToolbarFrame::FileErrorText(LanguageIndex::Portuguese, QString::fromUtf8(c.System)),
                  QString::fromUtf8(c.Portuguese));
        EXPECT_EQ(TMainToolbarFrame::FileErrorText(LanguageIndex::Dutch, QString::fromUtf8(c.System)),
                  QString::fromUtf8(c.Dutch));
    }
}

} // namespace
