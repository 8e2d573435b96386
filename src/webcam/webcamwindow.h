// TfrmWebcam: Quaylook's only window, the camera page of one auction hall.
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTranslator;
class QWebEngineLoadingInfo;
class QWebEngineView;

// A plain black document. Chromium ignores the old "scroll" attribute, so the style hides the
// scroll bars and the margin as well.
inline constexpr char BlackPageHtml[] =
    R"(<html><body bgcolor="black" scroll="no" style="margin:0;overflow:hidden"></body></html>)";

class TfrmWebcam : public QWidget
{
    Q_OBJECT

public:
    // The client area the window opens with; its parts keep their distances to the edges they
    // are anchored to when it is resized.
    static constexpr QSize DesignSize{483, 443};

    // aArguments: the command line without the program name (clock number, language index, hall
    // description), read when the window is first shown.
    explicit TfrmWebcam(QStringList aArguments, QString aCameraFile = DefaultCameraFile(),
                        QWidget* aParent = nullptr);
    ~TfrmWebcam() override;

    static QString DefaultCameraFile();

    // Looks up the camera of a clock and loads its page; the black page when it has none.
    void ShowCamera(int aClockNr);
    void ShowBlackPage();
    void ShowHtml(const QString& aText);
    // Selects the language of the standard dialogs; the window has no texts of its own.
    void SwitchLanguage(int aIndex);

    const QString& CameraAddress() const { return mCameraAddress; }
    // The camera page being shown or loaded; empty while the black page is meant to show.
    const QUrl& CameraUrl() const { return mCameraUrl; }
    QWebEngineView* WebBrowser() const { return WebBrowser1; }
    QLabel* ClockDescription() const { return pnlClockDescription; }
    QPushButton* CloseButton() const { return pnlClose; }
    QWidget* BrowserPanel() const { return pnlWebBrowser; }

signals:
    // A camera page failed and the black page replaced it.
    void CameraFailed(const QUrl& aUrl);

protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void FormShow();
    void pnlCloseClick();
    void WebBrowser1LoadingChanged(const QWebEngineLoadingInfo& aInfo);
    void PlaceControls();

    QStringList mArguments;
    QString mCameraFile;
    QString mCameraAddress;
    QUrl mCameraUrl;
    bool mShown = false;

    QFrame* pnlMain = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* pnlClockDescription = nullptr;
    QWidget* pnlWebBrowser = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    QPushButton* pnlClose = nullptr;

    std::unique_ptr<QTranslator> mQtTranslator;
    std::unique_ptr<QTranslator> mWebTranslator;
};
