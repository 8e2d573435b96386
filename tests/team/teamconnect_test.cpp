// A desk's connection failures as the status line shows them: one line, the right kind, and never
// the password. Passwords come from a pgpass file of the case's own (PGPASSFILE); the cluster asks
// for one on TCP.
#include "teamcluster.h"

#include "readableparamname.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

constexpr char RightPassword[] = "right-Secret-1";
constexpr char WrongPassword[] = "wrong-Secret-2";

struct TConnectCase
{
    const char* Name;
    // Appended to the connection; {tcp} is the cluster on 127.0.0.1, {closed} a port where
    // nothing listens, {desk} the desk's login, {bare} a database of the cluster without tables.
    const char* More;
    // The pgpass line for the desk on the cluster's TCP port: its password, or none.
    const char* PgpassPassword;
    TTeamFault Expected; // None: it opens
    const char* Words = "";
};

class TeamConnect : public testing::TestWithParam<TConnectCase>, protected TClusterFixture
{
protected:
    void SetUp() override
    {
        if (!StartDatabase())
            GTEST_SKIP() << NoClusterReason;
        Migrate();
        mDesk = AddDesk("desk_a");
        Admin().Exec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(mDesk, QLatin1String(RightPassword)));
        mOldPassFile = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", mFolder.filePath("pgpass").toUtf8());
    }
    void TearDown() override
    {
        if (mOldPassFile.isEmpty())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", mOldPassFile);
        DropDatabase();
    }

    void WritePgpass(const char* aPassword) const
    {
        QFile file(mFolder.filePath("pgpass"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (aPassword)
            file.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(ClusterPort()).arg(mDesk, QLatin1String(aPassword)).toUtf8());
        file.close();
        // libpq ignores a pgpass file that others may read.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    static int ClosedPort()
    {
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        return server.serverPort(); // closed again when it goes
    }

    QString mDesk;
    QByteArray mOldPassFile;
    QTemporaryDir mFolder;
};

TEST_P(TeamConnect, GivesOneClearLineAndNeverThePassword)
{
    const TConnectCase& c = GetParam();
    WritePgpass(c.PgpassPassword);
    QString more = QString::fromLatin1(c.More);
    more.replace("{tcp}", "host=127.0.0.1 port=" + QString::number(ClusterPort()))
        .replace("{closed}", QString::number(ClosedPort()))
        .replace("{desk}", mDesk);
    QString database;
    if (more.contains("{bare}")) {
        database = mDatabaseName + "_bare";
        Admin().Exec("CREATE DATABASE " + database);
        more.remove("{bare}");
    }

    TTeamDatabase desk(Setting(mDesk, more, database));
    TTeamFault fault = TTeamFault::None;
    QString line;
    try {
        desk.Open();
        EXPECT_EQ(desk.Login(), mDesk);
    } catch (const ETeamError& error) {
        fault = error.Fault();
        line = QString::fromUtf8(error.what());
    }
    if (!database.isEmpty()) {
        desk.Close();
        Admin().Exec("DROP DATABASE " + database + " WITH (FORCE)");
    }
    EXPECT_EQ(fault, c.Expected) << line.toStdString();
    EXPECT_TRUE(line.contains(QLatin1String(c.Words))) << line.toStdString();
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains(RightPassword) || line.contains(WrongPassword)) << line.toStdString();
    EXPECT_EQ(desk.IsOpen(), c.Expected == TTeamFault::None);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeamConnect,
    testing::Values(
        TConnectCase{"RightPasswordFromPgpass", "{tcp}", RightPassword, TTeamFault::None},
        TConnectCase{"WrongPasswordFromPgpass", "{tcp}", WrongPassword, TTeamFault::WrongPassword, "~/.pgpass"},
        TConnectCase{"NoPasswordInPgpass", "{tcp}", nullptr, TTeamFault::NoPassword, "~/.pgpass"},
        TConnectCase{"UnreachablePort", "host=127.0.0.1 port={closed}", RightPassword, TTeamFault::Unreachable,
                     "does not answer"},
        TConnectCase{"DatabaseWithoutTheSchema", "{bare}", nullptr, TTeamFault::NoSchema, "team-db-init"},
        TConnectCase{"NoSuchDatabase", "dbname=nosuchfirm", nullptr, TTeamFault::UnknownDatabase, "no such database"},
        TConnectCase{"PasswordInTheSetting", "{tcp} password=right-Secret-1", nullptr, TTeamFault::Setting, "~/.pgpass"}),
    testsupport::ReadableParamName);

} // namespace
