// Quaylook: shows the camera page of one auction hall. Quaydesk starts it with the clock number,
// the language index and the hall's description; nothing passes between the two afterwards.
#include "webcamwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcQuaylook, "quay.quaylook")

int main(int argc, char** argv)
{
    // Chromium's sandbox cannot start for root; switch it off only when we really are root, and
    // before the application object exists, as the browser reads it at its start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qCInfo(lcQuaylook) << "Running as root: the web browser's sandbox is switched off";
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quaylook"));

    TfrmWebcam window(QApplication::arguments().mid(1));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().topLeft());
    window.show();
    return app.exec();
}
