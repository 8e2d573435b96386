// Quayboard: the office's view of the firm's purchases, orders and desks on a PC that does not
// buy. The connection comes from --database, or else from "[TEAM] DATABASE=" in quayboard.ini in
// the data folder, in libpq's own forms; the password only ever from ~/.pgpass. The language from
// --language (1 Nederlands, 2 English, 3 Portuguese) or "[TEAM] LANGUAGE=", Portuguese by default.
#include "datafolder.h"
#include "profilefile.h"
#include "teamboardwindow.h"
#include "windows1252.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace {
constexpr char BoardSettings[] = "quayboard.ini";
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quayboard"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The office's view of the firm's team server"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("The team database in libpq's forms (service=NAME, or host=... dbname=... user=...); "
                       "the password only in ~/.pgpass. Default: [TEAM] DATABASE in %1.")
            .arg(DataFolderPath() + QLatin1String(BoardSettings)),
        QStringLiteral("connection"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("1 Nederlands, 2 English, 3 Portuguese"),
                                            QStringLiteral("index"));
    parser.addOption(databaseOption);
    parser.addOption(languageOption);
    parser.process(app);

    const TProfileFile settings(DataFolderPath() + QLatin1String(BoardSettings));
    const QString database = parser.isSet(databaseOption)
                                 ? parser.value(databaseOption).trimmed()
                                 : FromWindows1252(settings.ReadString("TEAM", "DATABASE", {}).trimmed());
    const int language = parser.isSet(languageOption) ? parser.value(languageOption).toInt()
                                                      : settings.ReadInteger("TEAM", "LANGUAGE", 3);
    if (database.isEmpty()) {
        std::fprintf(stderr, "quayboard: no team database: give --database or set [TEAM] DATABASE= in %s\n",
                     qPrintable(DataFolderPath() + QLatin1String(BoardSettings)));
        return 2;
    }

    TfrmTeamBoard window(database, language);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().topLeft());
    window.show();
    return app.exec();
}
