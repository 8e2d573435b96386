/*
 * A maximised top-level dialog holding a web view, which reloads its address each time the window
 * is activated and counts each load. ConfiguredAddress reads the address from the data folder's
 * settings file and falls back to the built-in one.
 */
#include "newsletterwindow.h"

#include "datafolder.h"
#include "profilefile.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
constexpr QSize NewsLetterSize{870, 556};
} // namespace

TFrmNewsLetter::TFrmNewsLetter(QUrl aAddress, QWidget* aParent)
    : QDialog(aParent, Qt::Window), mAddress(std::move(aAddress))
{
    setObjectName(QStringLiteral("FrmNewsLetter"));
    setWindowTitle(QString());
    // The size the window takes when it is no longer maximised.
    resize(NewsLetterSize);
    setWindowState(Qt::WindowMaximized);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
}

TFrmNewsLetter::~TFrmNewsLetter() = default;

QUrl TFrmNewsLetter::ConfiguredAddress(const QString& aDataFolder)
{
    const TProfileFile settings(aDataFolder + QLatin1String(DataFile::Settings));
    const QByteArray configured = settings.ReadString("SETTINGS", "NEWSLETTER", QByteArray()).trimmed();
    // fromUserInput accepts bare input; an empty or invalid setting falls back to the built-in
    // address.
    const QUrl address = QUrl::fromUserInput(QString::fromLatin1(configured));
    if (configured.isEmpty() || !address.isValid())
        return QUrl(QString::fromLatin1(DefaultNewsletterAddress));
    return address;
}

bool TFrmNewsLetter::event(QEvent* aEvent)
{
    // Every activation, including coming back from another window, reloads the page and adds one
    // to the count.
    if (aEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(aEvent);
}

void TFrmNewsLetter::FormActivate()
{
    ++mNavigations;
    WebBrowser1->load(mAddress);
}
