// TFrmNewsLetter: the auction organisation's newsletter page, shown maximised before the buyer
// starts working. The page is loaded anew every time the window becomes active.
#pragma once

#include <QDialog>
#include <QUrl>

class QWebEngineView;

// The built-in address: the newsletter page of the local auction simulator.
inline constexpr char DefaultNewsletterAddress[] = "http://127.0.0.1:8080/newsletter";

class TFrmNewsLetter : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmNewsLetter(QUrl aAddress, QWidget* aParent = nullptr);
    ~TFrmNewsLetter() override;

    // The address a deployment sets with NEWSLETTER in section SETTINGS of the settings file in
    // aDataFolder, else the built-in one.
    static QUrl ConfiguredAddress(const QString& aDataFolder);

    const QUrl& Address() const { return mAddress; }
    QWebEngineView* WebBrowser() const { return WebBrowser1; }
    // How often the page was requested since the window was made.
    int Navigations() const { return mNavigations; }

protected:
    bool event(QEvent* aEvent) override;

private:
    void FormActivate();

    QUrl mAddress;
    int mNavigations = 0;
    QWebEngineView* WebBrowser1 = nullptr;
};
