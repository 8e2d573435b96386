// scripts/team-db-init as the firm's administrator runs it, against the test cluster: a firm made
// and made again, a desk added that then connects, and names that cannot be roles refused.
#include "teamcluster.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>

namespace {

class TeamDbInit : public TeamCluster
{
protected:
    // Runs the script with aArguments after the administrator's connection; its exit code.
    int RunScript(const QStringList& aArguments, QString* aOutput = nullptr) const
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUAYTEAM", QUAY_QUAYTEAM);
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QUAY_SOURCE_DIR "/scripts/team-db-init",
                     QStringList{"--admin", QString::fromUtf8(ClusterConnection())} + aArguments);
        EXPECT_TRUE(script.waitForFinished(60000));
        const QString output = QString::fromUtf8(script.readAll());
        if (aOutput)
            *aOutput = output;
        if (script.exitCode() != 0)
            std::cerr << output.toStdString();
        return script.exitCode();
    }
};

TEST_F(TeamDbInit, MakesAFirmAgainWithoutHarmAndAddsADeskThatConnects)
{
    // The case's own database is the firm: the script finds it there and makes its tables.
    QString output;
    ASSERT_EQ(RunScript({mDatabaseName}, &output), 0);
    EXPECT_TRUE(output.contains("from version 0 to 1")) << output.toStdString();
    ASSERT_EQ(RunScript({mDatabaseName, "--desk", mDatabaseName + "_pc1", "--title", "Matosinhos' desk", "--no-password"},
                        &output),
              0);
    EXPECT_TRUE(output.contains("already")) << output.toStdString();
    EXPECT_EQ(Admin().Value("SELECT title FROM quaydesk.desk").toString(), "Matosinhos' desk");

    auto desk = OpenAs(mDatabaseName + "_pc1");
    EXPECT_TRUE(desk->SendPurchase({0, {}, MakeLine("T1-1"), {}}));
}

TEST_F(TeamDbInit, RefusesNamesThatCannotBeRoles)
{
    for (const QStringList& arguments : {QStringList{"Firm; DROP"}, QStringList{mDatabaseName, "--desk", "pc 1"},
                                         QStringList{mDatabaseName, "--office", "Boss"}}) {
        EXPECT_EQ(RunScript(arguments), 2) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(Admin().Value("SELECT to_regnamespace('quaydesk') IS NULL").toBool()) << "nothing made";
}

} // namespace
