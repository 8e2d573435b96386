// The team tests' server: a database of its own on the throw-away cluster for every case, the
// cluster's superuser as the firm's administrator, and desks and an office made as
// scripts/team-db-init makes them. The cluster's connection comes from QUAYDESK_TEST_PG.
#pragma once

#include "teamdatabase.h"
#include "teamschema.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline constexpr char NoClusterReason[] =
    "QUAYDESK_TEST_PG is not set: the team server cases need the throw-away PostgreSQL cluster that "
    "scripts/test starts (tests/support/pgcluster start DIR prints the connection to set)";

// One plain connection for statements a test writes itself.
class TRawConnection
{
public:
    explicit TRawConnection(const TTeamSetting& aSetting)
        : mName("raw-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", mName);
        database.setConnectOptions(aSetting.ConnectOptions());
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
    }
    ~TRawConnection()
    {
        QSqlDatabase::database(mName, false).close();
        QSqlDatabase::removeDatabase(mName);
    }
    TRawConnection(const TRawConnection&) = delete;
    TRawConnection& operator=(const TRawConnection&) = delete;

    // Runs aStatement with aValues bound to its '?' in order; the error, if it failed.
    std::optional<QSqlError> Try(const QString& aStatement, const QVariantList& aValues = {}) const
    {
        QSqlQuery query = Run(aStatement, aValues);
        if (query.lastError().isValid())
            return query.lastError();
        return std::nullopt;
    }
    void Exec(const QString& aStatement, const QVariantList& aValues = {}) const
    {
        const std::optional<QSqlError> error = Try(aStatement, aValues);
        EXPECT_FALSE(error) << aStatement.toStdString() << ": " << error->text().toStdString();
    }
    // The first column of the first row.
    QVariant Value(const QString& aStatement, const QVariantList& aValues = {}) const
    {
        QSqlQuery query = Run(aStatement, aValues);
        EXPECT_FALSE(query.lastError().isValid()) << aStatement.toStdString() << ": " << query.lastError().text().toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    // Statements without values go as they are: the server prepares no CREATE DATABASE.
    QSqlQuery Run(const QString& aStatement, const QVariantList& aValues) const
    {
        QSqlQuery query(QSqlDatabase::database(mName, false));
        if (aValues.isEmpty()) {
            query.exec(aStatement);
            return query;
        }
        if (query.prepare(aStatement)) {
            for (const QVariant& value : aValues)
                query.addBindValue(value);
            query.exec();
        }
        return query;
    }

    QString mName;
};

// A cluster of a case's own, for cases that crash and start the server under their desks; the
// test defines QUAY_SOURCE_DIR to find tests/support/pgcluster.
class TOwnCluster
{
public:
    // Starts it; its superuser's connection, none when it did not start.
    std::optional<QByteArray> Start()
    {
        if (!mFolder.isValid())
            return std::nullopt;
        // As root the server runs as another user, who must reach the cluster's folder inside.
        QFile::setPermissions(mFolder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther);
        const std::optional<QByteArray> connection = Run("start");
        if (!connection || connection->trimmed().isEmpty())
            return std::nullopt;
        return connection->trimmed();
    }
    // Runs tests/support/pgcluster aVerb (kill, restart, stop) on it; its output, none when it failed.
    std::optional<QByteArray> Run(const char* aVerb)
    {
        QProcess script;
        script.start(QUAY_SOURCE_DIR "/tests/support/pgcluster", {QLatin1String(aVerb), mFolder.path() + "/pg"});
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            ADD_FAILURE() << "pgcluster " << aVerb << ": " << script.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return script.readAllStandardOutput();
    }

private:
    QTemporaryDir mFolder;
};

class TClusterFixture
{
protected:
    // The shared cluster, or one the case started for itself (to stop and start it).
    QByteArray ClusterConnection() const { return mOwnCluster.isEmpty() ? qgetenv("QUAYDESK_TEST_PG") : mOwnCluster; }

    // Makes this case's database; false without a cluster.
    bool StartDatabase()
    {
        if (ClusterConnection().isEmpty())
            return false;
        mDatabaseName = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        mAdmin = std::make_unique<TRawConnection>(TTeamSetting::Parse(ClusterConnection()));
        mAdmin->Exec("CREATE DATABASE " + mDatabaseName);
        return true;
    }
    void DropDatabase()
    {
        if (!mAdmin)
            return;
        mDatabaseAdmin.reset();
        mAdmin->Exec("DROP DATABASE " + mDatabaseName + " WITH (FORCE)");
        mAdmin.reset();
    }

    // After the server was crashed and started again: the administrator's connections anew.
    void ReconnectAdmin()
    {
        mDatabaseAdmin.reset();
        mAdmin = std::make_unique<TRawConnection>(TTeamSetting::Parse(ClusterConnection()));
    }

    // The cluster's connection to this case's database (or aDatabase), as aUser (empty: the
    // superuser), with aMore appended: later pairs win.
    TTeamSetting Setting(const QString& aUser = {}, const QString& aMore = {}, const QString& aDatabase = {}) const
    {
        QString text = QString::fromUtf8(ClusterConnection()) + " dbname=" + (aDatabase.isEmpty() ? mDatabaseName : aDatabase);
        if (!aUser.isEmpty())
            text += " user=" + aUser;
        return TTeamSetting::Parse((text + ' ' + aMore).toUtf8());
    }
    int ClusterPort() const { return TTeamSetting::Parse(ClusterConnection()).Value("port").toInt(); }

    // The administrator on this case's database.
    const TRawConnection& Admin()
    {
        if (!mDatabaseAdmin)
            mDatabaseAdmin = std::make_unique<TRawConnection>(Setting());
        return *mDatabaseAdmin;
    }
    void Migrate()
    {
        TTeamDatabase admin(Setting());
        admin.Migrate();
    }
    // A desk's (or the office's) login, as the firm's administrator makes it; returns its name.
    QString AddDesk(const QString& aShortName)
    {
        const QString login = mDatabaseName + "_" + aShortName;
        Admin().Exec("SELECT quaydesk.add_desk(?, ?)", {login, "Desk " + aShortName});
        return login;
    }
    QString AddOffice(const QString& aShortName)
    {
        const QString login = mDatabaseName + "_" + aShortName;
        Admin().Exec("SELECT quaydesk.add_office(?)", {login});
        return login;
    }
    std::unique_ptr<TTeamDatabase> OpenAs(const QString& aLogin)
    {
        auto database = std::make_unique<TTeamDatabase>(Setting(aLogin), aLogin + "-" + QUuid::createUuid().toString());
        database->Open();
        return database;
    }

    QString mDatabaseName;
    QByteArray mOwnCluster;

private:
    std::unique_ptr<TRawConnection> mAdmin;         // on the cluster's own database
    std::unique_ptr<TRawConnection> mDatabaseAdmin; // on this case's database
};

class TeamCluster : public testing::Test, protected TClusterFixture
{
protected:
    void SetUp() override
    {
        if (!StartDatabase())
            GTEST_SKIP() << NoClusterReason;
    }
    void TearDown() override { DropDatabase(); }
};

// A firm with two desks and an office, its schema made.
class TeamFirm : public TeamCluster
{
protected:
    void SetUp() override
    {
        TeamCluster::SetUp();
        if (IsSkipped())
            return;
        Migrate();
        mDeskA = AddDesk("desk_a");
        mDeskB = AddDesk("desk_b");
        mOffice = AddOffice("boss");
    }

    QString mDeskA;
    QString mDeskB;
    QString mOffice;
};

// TFixture (a TClusterFixture) on a cluster of the case's own, for cases that crash the server and
// start it again under their desks.
template <class TFixture> class TOnOwnCluster : public TFixture
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUAYDESK_TEST_PG"))
            GTEST_SKIP() << NoClusterReason;
        const std::optional<QByteArray> connection = mCluster.Start();
        ASSERT_TRUE(connection);
        this->mOwnCluster = *connection;
        TFixture::SetUp();
    }
    void TearDown() override
    {
        TFixture::TearDown();
        mCluster.Run("stop");
    }
    // pgcluster's kill or restart.
    std::optional<QByteArray> Cluster(const char* aVerb) { return mCluster.Run(aVerb); }

    TOwnCluster mCluster;
};

// A purchase line as the engine writes it.
inline TSaleRecord MakeLine(const char* aReference, int aBoxes = 2, const char* aTime = "2026-12-13 10:31:02.125")
{
    TSaleRecord line;
    line.Time = QDateTime::fromString(aTime, "yyyy-MM-dd HH:mm:ss.zzz");
    line.ClockNr = 1;
    line.AuctionName = "Lota de Matosinhos";
    line.AuctionShortName = "MATOS";
    line.CheckID = "C150";
    line.LotNumber = 150;
    line.Vessel = "MARIA";
    line.Species = "Pescada";
    line.Size = "T2";
    line.Quality = "A";
    line.Presentation = "Inteiro";
    line.Boxes = aBoxes;
    line.WeightTenths = 400;
    line.Price = 420;
    line.BuyerNr = "1234";
    line.Own = true;
    line.Reference = aReference;
    return line;
}

// The office's order of aBoxes boxes of Pescada for today, at most 4.20.
inline TTeamOrder PescadaOrderForToday(int aBoxes)
{
    TTeamOrder order;
    order.Rule.Name = "Pescada for Silva";
    order.Rule.Species = "Pescada";
    order.Rule.LimitPrice = 420;
    order.Rule.Order =
        TWatchOrder{TWatchOrder::TUnit::Boxes, aBoxes, false, std::nullopt, QDate::currentDate(), std::nullopt};
    return order;
}
