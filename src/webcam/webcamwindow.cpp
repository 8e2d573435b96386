#include "webcamwindow.h"

#include "plaintext.h"
#include "webcamconfig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

Q_LOGGING_CATEGORY(lcWebcam, "quay.webcam")

namespace {

// Black backgrounds, yellow frames, white text.
constexpr char StyleSheet[] = R"(
TfrmWebcam, QWidget#pnlWebBrowser { background-color: black; }
QFrame#pnlMain { background-color: black; border: 2px solid #FFD700; }
QLabel#imgLogo { background-color: black; border: none; }
QLabel#pnlClockDescription {
    background-color: black; color: white; border: none;
    font-family: Arial; font-size: 16px; font-weight: bold;
}
QPushButton#pnlClose {
    background-color: black; color: white; border: 2px solid #FFD700;
    font-family: Arial; font-size: 14px; font-weight: bold;
}
QPushButton#pnlClose:hover { color: #FFD700; }
QPushButton#pnlClose:pressed { background-color: #333300; }
)";

// Where the parts sit inside the yellow frame at the design size.
constexpr int FrameMargin = 3;
constexpr QRect LogoRect{8, 8, 145, 66};
constexpr QRect DescriptionRect{176, 30, 257, 27};
constexpr QRect BrowserRect{40, 80, 394, 285};
constexpr QRect CloseRect{315, 385, 119, 35};

// A camera in a yellow outline beside the program's name.
QPixmap LogoPicture()
{
    QPixmap picture(LogoRect.size());
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor yellow(0xFF, 0xD7, 0x00);

    painter.setPen(QPen(yellow, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(6, 20, 44, 32), 5, 5);
    painter.drawEllipse(QPointF(28, 36), 9, 9);
    painter.setBrush(yellow);
    painter.drawRect(QRectF(14, 14, 12, 6));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(28, 36), 3, 3);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(58, 12, 87, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUAY"));
    painter.setPen(yellow);
    painter.drawText(QRect(58, 34, 87, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LOOK"));
    return picture;
}

QLocale LanguageLocale(int aIndex)
{
    switch (aIndex) {
    case 1: return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case 2: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 3: return QLocale(QLocale::Portuguese, QLocale::Portugal);
    default: return QLocale::c();
    }
}

// Qt's own texts (standard dialogs, the web view's menus) in one language; nullptr when Qt ships
// no translation for it, and its built-in English texts show instead.
std::unique_ptr<QTranslator> InstallQtTranslator(const QLocale& aLocale, const QString& aCatalogue)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(aLocale, aCatalogue, QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qCDebug(lcWebcam) << "No" << aCatalogue << "translation for" << aLocale.name();
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

TfrmWebcam::TfrmWebcam(QStringList aArguments, QString aCameraFile, QWidget* aParent)
    : QWidget(aParent)
    , mArguments(std::move(aArguments))
    , mCameraFile(std::move(aCameraFile))
{
    setObjectName(QStringLiteral("frmWebcam"));
    setWindowTitle(QStringLiteral("Quaylook"));
    setStyleSheet(QLatin1String(StyleSheet));
    setAttribute(Qt::WA_StyledBackground);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));

    imgLogo = PlainText::NewLabel(pnlMain);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(LogoPicture());

    pnlClockDescription = PlainText::NewLabel(pnlMain);
    pnlClockDescription->setObjectName(QStringLiteral("pnlClockDescription"));
    pnlClockDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlClockDescription->setTextFormat(Qt::PlainText); // the description is outside text

    pnlWebBrowser = new QWidget(pnlMain);
    pnlWebBrowser->setObjectName(QStringLiteral("pnlWebBrowser"));
    pnlWebBrowser->setAttribute(Qt::WA_StyledBackground);
    auto* browserLayout = new QVBoxLayout(pnlWebBrowser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QWebEngineView(pnlWebBrowser);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    browserLayout->addWidget(WebBrowser1);
    // Black before the first document arrives, and no scroll bars on any page, camera pages
    // included.
    WebBrowser1->page()->setBackgroundColor(Qt::black);
    WebBrowser1->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    connect(WebBrowser1->page(), &QWebEnginePage::loadingChanged, this, &TfrmWebcam::WebBrowser1LoadingChanged);

    pnlClose = new QPushButton(QStringLiteral("FECHAR"), pnlMain);
    pnlClose->setObjectName(QStringLiteral("pnlClose"));
    pnlClose->setCursor(Qt::PointingHandCursor);
    connect(pnlClose, &QPushButton::clicked, this, &TfrmWebcam::pnlCloseClick);

    resize(DesignSize);
    setMinimumSize(320, 260); // below this the description and the browser would vanish
    PlaceControls();
    ShowBlackPage();
}

TfrmWebcam::~TfrmWebcam() = default;

QString TfrmWebcam::DefaultCameraFile()
{
    return DefaultCameraFilePath();
}

void TfrmWebcam::showEvent(QShowEvent* aEvent)
{
    QWidget::showEvent(aEvent);
    if (!mShown) {
        mShown = true;
        FormShow();
    }
}

void TfrmWebcam::FormShow()
{
    const TWebcamArguments arguments = ReadWebcamArguments(mArguments);
    if (arguments.ClockNr && *arguments.ClockNr > 0)
        ShowCamera(*arguments.ClockNr);
    if (arguments.Language)
        SwitchLanguage(*arguments.Language);
    if (arguments.Description) {
        pnlClockDescription->setText(*arguments.Description);
        // Several copies may run side by side; the hall tells them apart in the task bar. Without
        // a hall the title stays the program's name rather than end in a dangling " - ".
        if (!arguments.Description->isEmpty())
            setWindowTitle(QStringLiteral("Quaylook - ") + *arguments.Description);
    }
}

void TfrmWebcam::ShowCamera(int aClockNr)
{
    ShowBlackPage();
    mCameraAddress = ReadCameraAddress(mCameraFile, aClockNr);
    if (mCameraAddress.isEmpty()) {
        qCInfo(lcWebcam).noquote() << "No camera for clock" << aClockNr << "in" << mCameraFile;
        return;
    }
    const std::optional<QUrl> url = CameraPageUrl(mCameraAddress);
    if (!url) {
        qCWarning(lcWebcam).noquote() << "Camera address of clock" << aClockNr << "is no http or https address,"
                                      << "not shown:" << mCameraAddress;
        return;
    }
    qCInfo(lcWebcam).noquote() << "Clock" << aClockNr << "camera:" << url->toDisplayString();
    mCameraUrl = *url;
    WebBrowser1->setUrl(mCameraUrl);
}

void TfrmWebcam::ShowBlackPage()
{
    ShowHtml(QLatin1String(BlackPageHtml));
}

void TfrmWebcam::ShowHtml(const QString& aText)
{
    // Replacing the document stops whatever was loading, the camera stream included.
    mCameraUrl.clear();
    WebBrowser1->setHtml(aText + QStringLiteral("\r\n"));
}

void TfrmWebcam::WebBrowser1LoadingChanged(const QWebEngineLoadingInfo& aInfo)
{
    // A load that a new document replaced ends as stopped, not failed; only the camera page
    // failing, or a page it led to, counts.
    if (aInfo.status() != QWebEngineLoadingInfo::LoadFailedStatus || mCameraUrl.isEmpty())
        return;
    const QUrl failed = mCameraUrl;
    qCInfo(lcWebcam).noquote() << "Camera page failed:" << aInfo.url().toDisplayString() << "-"
                               << aInfo.errorString() << aInfo.errorCode();
    ShowBlackPage();
    emit CameraFailed(failed);
}

void TfrmWebcam::SwitchLanguage(int aIndex)
{
    const QLocale locale = LanguageLocale(aIndex);
    if (locale == QLocale::c()) {
        qCInfo(lcWebcam) << "Unknown language" << aIndex << "- the language stays as it is";
        return;
    }
    // The new translators go in before the old ones leave, so no text falls back in between.
    auto qtTranslator = InstallQtTranslator(locale, QStringLiteral("qtbase"));
    auto webTranslator = InstallQtTranslator(locale, QStringLiteral("qtwebengine"));
    mQtTranslator = std::move(qtTranslator);
    mWebTranslator = std::move(webTranslator);
    QLocale::setDefault(locale);
    setLocale(locale);
}

void TfrmWebcam::pnlCloseClick()
{
    WebBrowser1->stop();
    close();
}

void TfrmWebcam::closeEvent(QCloseEvent* aEvent)
{
    ShowBlackPage();
    QWidget::closeEvent(aEvent);
}

void TfrmWebcam::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    PlaceControls();
}

void TfrmWebcam::PlaceControls()
{
    pnlMain->setGeometry(rect().adjusted(FrameMargin, FrameMargin, -FrameMargin, -FrameMargin));
    // The growth of the window since the design size: anchored edges move with it.
    const int dx = width() - DesignSize.width();
    const int dy = height() - DesignSize.height();
    imgLogo->setGeometry(LogoRect);
    pnlClockDescription->setGeometry(DescriptionRect.adjusted(0, 0, dx, 0));
    pnlWebBrowser->setGeometry(BrowserRect.adjusted(0, 0, dx, dy));
    pnlClose->setGeometry(CloseRect.translated(dx, dy));
}
