// Quaydesk: the buyer follows two auction clocks and buys at the price on screen. The program
// makes the communication module, then the main window (which makes the engine, registers its
// frames and shows the newsletter) and the one settings window, and runs the message loop.
// Closing the main window ends the program; the communication module goes last but for the audit
// log, which keeps every message until then.
#include "auditlog.h"
#include "datafiles.h"
#include "datafolder.h"
#include "mainengine.h"
#include "orvoreport.h"
#include "plaintext.h"
#include "quaystyle.h"
#include "communicationmodule.h"
#include "newsletterwindow.h"
#include "clockengine.h"
#include "mainwindow.h"
#include "settingswindow.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

#include <exception>
#include <memory>
#include <optional>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcQuaydesk, "quay.quaydesk")

namespace {

constexpr char Title[] = "Quaydesk";

void ShowError(const QString& aText)
{
    PlainText::ShowMessage(QMessageBox::Warning, nullptr, QString::fromLatin1(Title), aText);
}

} // namespace

int main(int argc, char** argv)
{
    // Chromium's sandbox cannot start for root; switch it off only when we really are root, and
    // before the application object exists, as the browser reads it at its start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qCInfo(lcQuaydesk) << "Running as root: the web browser's sandbox is switched off";
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Title));
    // Automatic buys, order events and every warning, in a file of the program's own; standard
    // error still shows all it showed. Made after the application, which its clean-up timer needs.
    TAuditLog auditLog;
    auditLog.Install();
    QuayStyle::Apply(app);
    // The text helpers report their own errors to the buyer.
    SetOrvoReportHook(ShowError);

    TdmCommunication communication;
    if (!communication.Zentar().EngineLoaded()) {
        qCWarning(lcQuaydesk) << "No communication engine:" << communication.Zentar().EngineLoadLog();
        PlainText::ShowMessage(QMessageBox::Critical, nullptr, QString::fromLatin1(Title),
                              QStringLiteral("The communication engine could not be loaded; logging in is not "
                                             "possible.\n\n")
                                  + communication.Zentar().EngineLoadReason());
    }

    TMainWindowOptions options;
    options.CommLink = &communication;
    options.AnimationFile = ProgramDataFile(QCoreApplication::applicationDirPath(), QStringLiteral("web.gif"));
    options.NewsletterAddress = TFrmNewsLetter::ConfiguredAddress(DataFolderPath());
    options.RecordMarket = true;
    options.JoinTeam = true;
    options.CreateEngine = [] {
        return std::make_unique<TMainEngineOf<TClockEngine>>(std::make_unique<TClockEngine>());
    };

    std::optional<TfrmMain> window;
    try {
        window.emplace(std::move(options));
    } catch (const std::exception& error) {
        // The engine could not prepare its data folder or read its settings.
        qCCritical(lcQuaydesk) << "Start failed:" << error.what();
        PlainText::ShowMessage(QMessageBox::Critical, nullptr, QString::fromLatin1(Title),
                               QString::fromLocal8Bit(error.what()));
        return 1;
    }
    // The program's one settings window; the settings button makes its own for each use.
    TfrmSettings settingsWindow;
    window->show();
    const int result = app.exec();
    SetOrvoReportHook({});
    return result;
}
