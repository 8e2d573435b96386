// quayteam: the team database from the command line, for the firm's administrator and for
// scripts/team-db-init.
//
//   quayteam migrate CONNECTION   makes or brings up the team tables (needs the database owner)
//   quayteam check CONNECTION     connects as a desk does and says whether the tables fit
//
// CONNECTION is a libpq connection text, as [TEAM] DATABASE in farbid.ini holds it.
#include "teamdatabase.h"
#include "teamschema.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 3 || (arguments[1] != QLatin1String("migrate") && arguments[1] != QLatin1String("check"))) {
        err << "usage: quayteam migrate|check CONNECTION\n";
        return 2;
    }
    TTeamDatabase database(TTeamSetting::Parse(arguments[2].toUtf8()));
    try {
        if (arguments[1] == QLatin1String("migrate")) {
            const int found = database.Migrate();
            if (found == TeamSchema::Version)
                out << "The team tables are at version " << found << " already\n";
            else
                out << "The team tables went from version " << found << " to " << TeamSchema::Version << "\n";
        } else {
            database.Open();
            out << "Connected as " << database.Login() << "; the team tables fit (version " << TeamSchema::Version << ")\n";
        }
    } catch (const ETeamError& error) {
        err << error.what() << "\n";
        return 1;
    }
    return 0;
}
