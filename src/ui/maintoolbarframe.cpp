/*
 * Builds the strip at the top of the main window: a login button, a clickable connection square
 * with a busy animation, a status line, and webcam and settings buttons. Engine notifications come
 * in through Notify and are routed to handlers that set the login button's face and clickability,
 * the square's look and the status message. The status is kept as an untranslated key plus an
 * error flag, so SwitchLanguage can redraw it in another language. Clicks become named actions
 * ("LOGIN", "SETTINGS", "WEBCAM") passed to the handler given to SetOnToolbarAction. While a
 * reconnect runs, mPendingAction holds CancelReconnect, so the next login click asks to cancel it
 * rather than log in.
 */
#include "maintoolbarframe.h"

#include "notifyvalue.h"
#include "plaintext.h"
#include "quaystyle.h"
#include "accessiblenames.h"
#include "uilanguage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>

#include <cerrno>

namespace {
// Translation context for the toolbar's own keys; PurchaseContext below is the one for the
// unsaved-purchase texts.
constexpr char ToolbarContext[] = "TMainToolbarFrame";
constexpr char PurchaseContext[] = "TPurchaseSaveStatus";
constexpr QSize ToolbarSize{913, 32};
constexpr QSize LoginButtonSize{97, 27};
constexpr QSize SquareSize{40, 27};
} // namespace

// mAnimationFile starts as the default and is read only in AttachEngine, so SetAnimationFile must
// come before the engine is attached.
TMainToolbarFrame::TMainToolbarFrame(QWidget* aParent)
    : QFrame(aParent), mAnimationFile(DefaultAnimationFile())
{
    setObjectName(QStringLiteral("MainToolbarFrame1"));
    resize(ToolbarSize);
    setFixedHeight(ToolbarSize.height());

    pnlLogin = new QPushButton(this);
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    pnlLogin->setFixedSize(LoginButtonSize);
    pnlLogin->setFocusPolicy(Qt::NoFocus);

    pnlConnection = new QFrame(this);
    pnlConnection->setObjectName(QStringLiteral("pnlConnection"));
    pnlConnection->setFixedSize(SquareSize);
    pnlConnection->setCursor(Qt::PointingHandCursor);
    // Makes the square a second target for the login button; see eventFilter.
    pnlConnection->installEventFilter(this);
    aviConnecit = PlainText::NewLabel(pnlConnection);
    aviConnecit->setObjectName(QStringLiteral("aviConnecit"));
    aviConnecit->setGeometry(1, 1, SquareSize.width() - 2, SquareSize.height() - 2);
    aviConnecit->setAlignment(Qt::AlignCenter);
    aviConnecit->setScaledContents(true);
    // Lets mouse releases fall through to pnlConnection, where the filter catches them.
    aviConnecit->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until ShowBusy(true).
    aviConnecit->hide();
    // No file is set yet; AttachEngine loads it.
    mMovie = new QMovie(this);
    aviConnecit->setMovie(mMovie);

    pnlMessage = PlainText::NewLabel(this);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMessage->setFixedHeight(LoginButtonSize.height());
    pnlMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlMessage->setWordWrap(true); // a purchase that is not saved needs two lines

    pnlWebcam = new QPushButton(this);
    pnlWebcam->setObjectName(QStringLiteral("pnlWebcam"));
    pnlWebcam->setFixedSize(90, LoginButtonSize.height());
    pnlWebcam->setFocusPolicy(Qt::NoFocus);

    pnlSettings = new QPushButton(this);
    pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
    pnlSettings->setFixedSize(130, LoginButtonSize.height());
    pnlSettings->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 3);
    layout->setSpacing(3);
    layout->addWidget(pnlLogin);
    layout->addWidget(pnlConnection);
    // Stretch 1: the message takes whatever width the fixed-size buttons leave.
    layout->addWidget(pnlMessage, 1);
    layout->addWidget(pnlWebcam);
    layout->addWidget(pnlSettings);

    connect(pnlLogin, &QPushButton::clicked, this, &TMainToolbarFrame::pnlLoginClick);
    connect(pnlSettings, &QPushButton::clicked, this, &TMainToolbarFrame::pnlSettingsClick);
    connect(pnlWebcam, &QPushButton::clicked, this, &TMainToolbarFrame::pnlWebcamClick);

    // Starting state: a clickable button and a red "@NoConnection"; SwitchLanguage then writes
    // every text in the default language.
    SetLoginClickable(true);
    mStatusKey = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@NoConnection");
    QuayStyle::SetLook(pnlMessage, "error");
    SwitchLanguage(mLanguage);
}

TMainToolbarFrame::~TMainToolbarFrame() = default;

QString TMainToolbarFrame::DefaultAnimationFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/web.gif");
}

void TMainToolbarFrame::AttachEngine(TCallbackInterfaceObject* aEngine)
{
    Engine = aEngine;
    // A missing or unreadable file leaves the square empty; nothing else depends on it.
    mMovie->stop();
    // The file is read here only, so a path changed later takes effect at the next attach.
    mMovie->setFileName(mAnimationFile);
    mMovie->setCacheMode(QMovie::CacheAll);
    if (mMovie->isValid())
        mMovie->start();
    // The movie is started so its frames load, then paused unless busy is already shown; from here
    // on ShowBusy only toggles the pause.
    if (!aviConnecit->isVisible())
        mMovie->setPaused(true);
}

bool TMainToolbarFrame::IsBusyShown() const
{
    // isHidden reads the label's own flag, so this is true after ShowBusy(true) even while the
    // toolbar itself is not on screen.
    return !aviConnecit->isHidden();
}

void TMainToolbarFrame::Notify(int aCode, const QVariant& aValue)
{
    switch (aCode) {
    // Codes not listed are ignored; NotifyInt turns the value into the int each handler takes.
    case NotifyCode::Language: SwitchLanguage(NotifyInt(aValue)); break;
    case NotifyCode::LoggedIn: ShowLoggedIn(aValue.toBool()); break;
    case NotifyCode::ConnectionState: ShowConnectionState(NotifyInt(aValue)); break;
    case NotifyCode::LineQuality: ShowLineQuality(NotifyInt(aValue)); break;
    case NotifyCode::LoginResult: ShowLoginResult(NotifyInt(aValue)); break;
    case NotifyCode::PurchasesNotSaved: ShowPurchaseProblem(aValue.toString()); break;
    default: break;
    }
}

void TMainToolbarFrame::ShowLoggedIn(bool aLoggedIn)
{
    if (aLoggedIn) {
        SetLoginFace(TLoginFace::Logout);
        pnlLogin->setEnabled(true);
    } else if (mPendingAction != QLatin1String(CancelReconnect)) {
        SetLoginFace(TLoginFace::Login);
    }
}

void TMainToolbarFrame::ShowConnectionState(int aState)
{
    switch (aState) {
    case ConnectionState::LoginStarted:
        ShowBusy(true);
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Connecting"), false);
        // During a reconnect the button must stay usable to cancel it.
        SetLoginClickable(mPendingAction == QLatin1String(CancelReconnect));
        break;
    case ConnectionState::ServerLoggedIn:
        ShowBusy(false);
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Connected"), false);
        SetLoginClickable(true);
        // The login finished, so a pending cancel no longer applies.
        mPendingAction.clear();
        break;
    case ConnectionState::ServerLoginRefused:
        ShowBusy(false);
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@NoConnection"), true);
        break;
    case ConnectionState::ServerLoggingOut:
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Disconnecting"), true);
        break;
    case ConnectionState::ServerClosed:
        // Line quality notices later replace this look with a quality one.
        QuayStyle::SetLook(pnlConnection, "offline");
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@NoConnection"), true);
        break;
    case ConnectionState::Reconnecting:
        ShowBusy(true);
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Reconnecting"), true);
        SetLoginFace(TLoginFace::CancelReconnect);
        SetLoginClickable(true);
        mPendingAction = QLatin1String(CancelReconnect);
        break;
    default: break;
    }
}

void TMainToolbarFrame::ShowLineQuality(int aQuality)
{
    static constexpr const char* Looks[] = {"quality1", "quality2", "quality3", "quality4"};
    // Values outside Good to Unusable are ignored; inside that range, aQuality - 1 indexes the
    // four looks.
    if (aQuality < LineQuality::Good || aQuality > LineQuality::Unusable)
        return;
    QuayStyle::SetLook(pnlConnection, Looks[aQuality - 1]);
    // A line that stopped answering is not "connected": the text says so until it answers again.
    static constexpr const char* NotAnswering = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@LineNotAnswering");
    static constexpr const char* Connected = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Connected");
    // Compares the key's contents, not the pointers, and treats a null key as showing nothing.
    const auto shows = [this](const char* aKey) { return mStatusKey != nullptr && qstrcmp(mStatusKey, aKey) == 0; };
    // Example: the line shows "@Connected" and Unusable arrives, so it turns red with
    // "@LineNotAnswering"; any later better quality brings back "@Connected". Other messages, such
    // as "@Reconnecting", are left alone.
    if (aQuality == LineQuality::Unusable && shows(Connected))
        SetStatusMessage(NotAnswering, true);
    else if (aQuality != LineQuality::Unusable && shows(NotAnswering))
        SetStatusMessage(Connected, false);
}

void TMainToolbarFrame::ShowLoginResult(int aResult)
{
    const char* key = nullptr;
    bool error = true;
    switch (aResult) {
    case static_cast<int>(TLoginResult::LoggedIn):
        key = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Connected");
        error = false;
        break;
    case static_cast<int>(TLoginResult::InvalidCluster):
        key = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@InvalidCluster");
        break;
    case static_cast<int>(TLoginResult::InvalidPassword):
        key = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@InvalidPassword");
        break;
    case static_cast<int>(TLoginResult::AlreadyLoggedIn):
        key = QT_TRANSLATE_NOOP("TMainToolbarFrame", "@AlreadyLoggedIn");
        break;
    // Unlisted results change neither the button nor the pending action.
    default: return; // the "@NoConnection" of the refusal stays
    }
    SetStatusMessage(key, error);
    // Each named result ends the login attempt: the button is usable again.
    SetLoginClickable(true);
    mPendingAction.clear();
}

void TMainToolbarFrame::pnlLoginClick()
{
    // Copied before the handler runs, so the check below tests the value the handler was given.
    const QString pending = mPendingAction;
    RaiseAction(QStringLiteral("LOGIN"), pending);
    // Cancelling a reconnect resets the face and message here rather than waiting for a notice.
    if (pending == QLatin1String(CancelReconnect)) {
        ShowBusy(false);
        SetLoginFace(TLoginFace::Login);
        SetStatusMessage(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@NoConnection"), true);
        SetLoginClickable(true);
    }
    // Any click drops the pending action, whatever the handler did.
    mPendingAction.clear();
}

void TMainToolbarFrame::pnlSettingsClick()
{
    RaiseAction(QStringLiteral("SETTINGS"), QStringLiteral("MAIN"));
}

void TMainToolbarFrame::pnlWebcamClick()
{
    RaiseAction(QStringLiteral("WEBCAM"), QString());
}

void TMainToolbarFrame::RaiseAction(const QString& aAction, const QString& aParam)
{
    // With no handler set, a click does nothing.
    if (mOnToolbarAction)
        mOnToolbarAction(this, aAction, aParam);
}

bool TMainToolbarFrame::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The square is a second, larger target for the login button.
    if (aWatched == pnlConnection && aEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
        // A disabled login button makes the square inert as well.
        if (pnlLogin->isEnabled())
            pnlLogin->click();
        // Every left release on the square is consumed, whether or not it clicked.
        return true;
    }
    return QFrame::eventFilter(aWatched, aEvent);
}

void TMainToolbarFrame::SwitchLanguage(int aLanguage)
{
    mLanguage = UiLanguage::Normalised(aLanguage);
    UiLanguage::Activate(mLanguage);
    // The same word in every language.
    pnlWebcam->setText(QStringLiteral("Webcam"));
    pnlSettings->setText(UiLanguage::Text(mLanguage, ToolbarContext, "Settings"));
    NameControls();
    // Face and status are stored as keys, so redrawing them is enough to switch their language.
    SetLoginFace(mLoginFace);
    ShowStatus();
}

void TMainToolbarFrame::SetStatusMessage(const char* aKey, bool aError)
{
    // Only the pointer is kept; the keys passed in are string literals, which live for the whole
    // program.
    mStatusKey = aKey;
    mStatusError = aError;
    ShowStatus();
}

void TMainToolbarFrame::ShowPurchaseProblem(const QString& aProblem)
{
    mPurchaseProblem = aProblem;
    ShowStatus();
}

void TMainToolbarFrame::ShowStatus()
{
    // The reason holds file names: shown as they are, never read as markup.
    pnlMessage->setTextFormat(Qt::PlainText);
    // With no purchase problem the connection status shows; a null key leaves the earlier text in
    // place.
    if (mPurchaseProblem.isEmpty()) {
        if (mStatusKey)
            pnlMessage->setText(Text(mStatusKey));
        pnlMessage->setToolTip(QString());
        QuayStyle::SetLook(pnlMessage, mStatusError ? "error" : "normal");
        return;
    }
    // First line: the system's reason for the purchase file; second: the fallback file.
    const qsizetype lineEnd = mPurchaseProblem.lastIndexOf(QLatin1Char('\n'));
    const QString reason = lineEnd < 0 ? mPurchaseProblem : mPurchaseProblem.left(lineEnd);
    const QString fallback = lineEnd < 0 ? QString() : mPurchaseProblem.mid(lineEnd + 1);
    // The system's words come after the quoted path; the path and those English words are in
    // the tool tip (and the log), the screen says the common reasons in the buyer's language.
    const qsizetype pathEnd = reason.lastIndexOf(QLatin1String("\": "));
    // Example: 'Cannot write "p.dat": Disk full (errno N)' gives pathEnd at '": ', and +3 skips
    // those three characters, leaving 'Disk full (errno N)'.
    const QString systemCause = pathEnd < 0 ? reason : reason.mid(pathEnd + 3);
    const QString cause = FileErrorText(mLanguage, systemCause);
    const QString text = UiLanguage::Text(mLanguage, PurchaseContext, QT_TRANSLATE_NOOP("TPurchaseSaveStatus", "@PurchasesNotSaved"));
    // The translated text takes the cause as %1 and the fallback file as %2.
    pnlMessage->setText(text.arg(cause, fallback));
    // The raw reason and fallback stay reachable in the tool tip.
    pnlMessage->setToolTip(reason + QLatin1Char('\n') + fallback);
    // Red and small enough for its two lines in the status line's height.
    QuayStyle::SetLook(pnlMessage, "unsaved");
}

QString TMainToolbarFrame::FileErrorText(int aLanguage, const QString& aSystemText)
{
    // "... (errno N)", as the file layer words a system error.
    static const QRegularExpression errnoAtEnd(QStringLiteral("\\(errno (\\d+)\\)$"));
    const QRegularExpressionMatch match = errnoAtEnd.match(aSystemText);
    if (!match.hasMatch())
        return aSystemText;
    const char* key = nullptr;
    switch (match.captured(1).toInt()) {
    case ENOSPC: key = QT_TRANSLATE_NOOP("TPurchaseSaveStatus", "@ErrnoDiskFull"); break;
    // Both permission errors share one text.
    case EACCES:
    case EPERM: key = QT_TRANSLATE_NOOP("TPurchaseSaveStatus", "@ErrnoNoPermission"); break;
    case EROFS: key = QT_TRANSLATE_NOOP("TPurchaseSaveStatus", "@ErrnoReadOnly"); break;
    case EIO: key = QT_TRANSLATE_NOOP("TPurchaseSaveStatus", "@ErrnoDiskError"); break;
    case ENOENT: key = QT_TRANSLATE_NOOP("TPurchaseSaveStatus", "@ErrnoNotFound"); break;
    // An unknown number keeps the system's English text.
    default: return aSystemText;
    }
    // Normalised here too, because callers outside the frame may pass any language value.
    return UiLanguage::Text(UiLanguage::Normalised(aLanguage), PurchaseContext, key);
}

void TMainToolbarFrame::ShowBusy(bool aOn)
{
    aviConnecit->setVisible(aOn);
    // With no valid movie only the label is shown or hidden. A movie that is not running, for
    // example because the engine was never attached, is started before it is paused or resumed.
    if (mMovie->isValid()) {
        if (mMovie->state() == QMovie::NotRunning)
            mMovie->start();
        mMovie->setPaused(!aOn);
    }
}

void TMainToolbarFrame::SetLoginFace(TLoginFace aFace)
{
    // Kept so SwitchLanguage can redraw the face in a new language.
    mLoginFace = aFace;
    switch (aFace) {
    case TLoginFace::Login: pnlLogin->setText(Text(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Login"))); break;
    case TLoginFace::Logout: pnlLogin->setText(Text(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@Logout"))); break;
    case TLoginFace::CancelReconnect:
        pnlLogin->setText(Text(QT_TRANSLATE_NOOP("TMainToolbarFrame", "@CancelReconnect")));
        break;
    }
}

void TMainToolbarFrame::SetLoginClickable(bool aClickable)
{
    pnlLogin->setEnabled(aClickable);
    // Look names go to QuayStyle, which sets the frame colour.
    QuayStyle::SetLook(pnlLogin, aClickable ? "ready" : "busy");
}

void TMainToolbarFrame::NameControls()
{
    // Only the three buttons get spoken names; the square and the status line get none here.
    AccessibleNames::Apply(
        [this](const char* aSource) { return UiLanguage::Text(mLanguage, "TMainToolbarFrameAccessible", aSource); },
        {
            {pnlLogin, nullptr, nullptr,
             QT_TRANSLATE_NOOP("TMainToolbarFrameAccessible", "Logs in to the auction; once logged in, logs out")},
            {pnlWebcam, nullptr, nullptr, QT_TRANSLATE_NOOP("TMainToolbarFrameAccessible", "Shows the hall of the current clock")},
            {pnlSettings, nullptr, nullptr,
             QT_TRANSLATE_NOOP("TMainToolbarFrameAccessible", "Opens the settings: the amount keys and the daily auto-buy budget")},
        });
}

QString TMainToolbarFrame::Text(const char* aKey) const
{
    // Every toolbar key is looked up in ToolbarContext in the frame's current language.
    return UiLanguage::Text(mLanguage, ToolbarContext, aKey);
}
