// TfrmLogin: asks for the login ID, the password and the language, and starts the login through
// the engine. The server address and the connection type are hidden until Ctrl+Alt+I.
#pragma once

#include "clockcommon.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TfrmLogin : public QDialog
{
    Q_OBJECT

public:
    // Called with the connection type chosen, just before the login starts, so the login uses it.
    using TConnectionTypeHook = std::function<void(bool aInternetBuyer)>;

    explicit TfrmLogin(QWidget* aParent = nullptr);
    ~TfrmLogin() override;

    void LoadFromEngine(TCallbackInterfaceObject* aEngine, TConnectionTypeHook aSetConnectionType = {});

    // What the main window copies into the engine after the window closes.
    const QString& ServerAddress() const { return mServerAddress; }
    const QString& LoginID() const { return mLoginID; }
    bool InternetBuyer() const { return mInternetBuyer; }
    int Language() const { return mLanguage; }

    QLineEdit* LoginIDField() const { return reLoginID; }
    QLineEdit* PasswordField() const { return rePassword; }
    QLineEdit* ServerField() const { return reServerIP; }
    QWidget* ConnectionTypeGroup() const { return RgConnectionType; }
    QRadioButton* InternetButton() const { return rbInternet; }
    QRadioButton* LocalButton() const { return rbLocal; }
    QRadioButton* EnglishButton() const { return rbEnglish; }
    QRadioButton* PortugueseButton() const { return rbPortuguese; }
    QRadioButton* DutchButton() const { return rbDutch; }
    QPushButton* ConnectButton() const { return pnlConnect; }
    QPushButton* CloseButton() const { return pnlClose; }
    QLabel* VersionText() const { return pnlVersionInformation; }
    QAction* ShowHideIpAction() const { return acShowHideIp; }

    void pnlConnectClick();
    void acShowHideIpExecute();

protected:
    void showEvent(QShowEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void BuildControls();
    void FormShow();
    void rbPortugueseClick(int aLanguage);
    void SwitchLanguage(int aLanguage);
    // What a screen reader says for the window's controls, in aLanguage.
    void NameControls(int aLanguage);

    TCallbackInterfaceObject* Engine = nullptr;
    TConnectionTypeHook mSetConnectionType;
    QString mServerAddress;
    QString mLoginID;
    bool mInternetBuyer = true;
    int mLanguage = LanguageIndex::Portuguese;
    QString mFileVersion;

    QLabel* imgLogo = nullptr;
    QLabel* pnlVersionInformation = nullptr;
    QLabel* LblConnectionType = nullptr;
    QWidget* RgConnectionType = nullptr;
    QRadioButton* rbInternet = nullptr;
    QRadioButton* rbLocal = nullptr;
    QLabel* lblLoginID = nullptr;
    QLineEdit* reLoginID = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* rePassword = nullptr;
    QLabel* lblLanguage = nullptr;
    QRadioButton* rbPortuguese = nullptr;
    QRadioButton* rbEnglish = nullptr;
    QRadioButton* rbDutch = nullptr;
    QLabel* lblServerIP = nullptr;
    QLineEdit* reServerIP = nullptr;
    QPushButton* pnlConnect = nullptr;
    QPushButton* pnlClose = nullptr;
    QAction* acShowHideIp = nullptr;
};
