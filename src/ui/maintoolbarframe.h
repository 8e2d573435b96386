// TMainToolbarFrame: the strip at the top of the main window. It shows the connection and login
// state in words and colours, and turns its buttons into actions the main window carries out.
#pragma once

#include "clockcommon.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QMovie;
class QPushButton;

class TMainToolbarFrame : public QFrame, public IClockListener
{
    Q_OBJECT

public:
    static constexpr char CancelReconnect[] = "CANCELRECONNECT";
    enum class TLoginFace { Login, Logout, CancelReconnect };

    using TToolbarAction = std::function<void(TMainToolbarFrame* aSender, const QString& aAction, const QString& aParam)>;

    explicit TMainToolbarFrame(QWidget* aParent = nullptr);
    ~TMainToolbarFrame() override;

    void SetOnToolbarAction(TToolbarAction aHandler) { mOnToolbarAction = std::move(aHandler); }
    // The looping animation shown while connecting; read when the engine is attached. By default
    // "web.gif" beside the program.
    void SetAnimationFile(const QString& aPath) { mAnimationFile = aPath; }
    static QString DefaultAnimationFile();

    // IClockListener
    void ClearDisplay() override {}
    void AttachEngine(TCallbackInterfaceObject* aEngine) override;
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo&) override {}
    void ClockStateChanged(int, const QByteArray&, bool) override {}
    int GetClockNr() const override { return 0; }
    void RequestAmount(int, int) override {}

    const QString& PendingAction() const { return mPendingAction; }
    TLoginFace LoginFace() const { return mLoginFace; }
    int Language() const { return mLanguage; }
    bool IsBusyShown() const;
    QMovie* Animation() const { return mMovie; }

    QPushButton* LoginButton() const { return pnlLogin; }
    QFrame* ConnectionSquare() const { return pnlConnection; }
    QLabel* StatusLine() const { return pnlMessage; }
    QPushButton* WebcamButton() const { return pnlWebcam; }
    QPushButton* SettingsButton() const { return pnlSettings; }
    // Own purchases the purchase file did not take: the system's reason and where they go if
    // still unsaved at the end. Empty while every purchase is saved.
    const QString& PurchaseProblem() const { return mPurchaseProblem; }
    // The buyer's words for a file error's system text ending in "(errno N)": the disk full, no
    // permission, a read-only disk, a disk error, a missing folder; any other text as it is.
    static QString FileErrorText(int aLanguage, const QString& aSystemText);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void pnlLoginClick();
    void pnlSettingsClick();
    void pnlWebcamClick();
    void RaiseAction(const QString& aAction, const QString& aParam);

    void SwitchLanguage(int aLanguage);
    void SetStatusMessage(const char* aKey, bool aError);
    void ShowBusy(bool aOn);
    void SetLoginFace(TLoginFace aFace);
    // Enabled with a yellow frame, or disabled with the red frame of a first connection.
    void SetLoginClickable(bool aClickable);
    void ShowConnectionState(int aState);
    void ShowLineQuality(int aQuality);
    void ShowLoginResult(int aResult);
    void ShowLoggedIn(bool aLoggedIn);
    // The unsaved purchases take the status line, in red, until they are saved; the connection
    // state shows again after that.
    void ShowPurchaseProblem(const QString& aProblem);
    void ShowStatus();
    QString Text(const char* aKey) const;
    // What a screen reader says for the buttons, in the frame's language.
    void NameControls();

    TCallbackInterfaceObject* Engine = nullptr;
    TToolbarAction mOnToolbarAction;
    QString mPendingAction;
    TLoginFace mLoginFace = TLoginFace::Login;
    int mLanguage = LanguageIndex::Portuguese;
    const char* mStatusKey = nullptr;
    bool mStatusError = true;
    QString mPurchaseProblem;
    QString mAnimationFile;

    QPushButton* pnlLogin = nullptr;
    QFrame* pnlConnection = nullptr;
    QLabel* aviConnecit = nullptr;
    QMovie* mMovie = nullptr;
    QLabel* pnlMessage = nullptr;
    QPushButton* pnlWebcam = nullptr;
    QPushButton* pnlSettings = nullptr;
};
