// A desk killed (SIGKILL) while it buys: every purchase it finished is in both the purchase file
// and the team outbox, and one caught between the two writes is in both after the next start.
#include "teamfixture.h"
#include "teamoutbox.h"

#include "purchasefile.h"

#include <QProcess>
#include <QSet>

namespace {

// The references of the purchase file's lines.
QSet<QString> FileReferences(const QString& aFolder)
{
    QSet<QString> references;
    for (const QByteArray& line : TPurchaseFile(aFolder, "BUYER7").ReadLines())
        references.insert(QString::fromLatin1(SplitPurchaseLine(line).value(PurchaseField::Reference)));
    return references;
}

// The references of the outbox's purchases, after the start's filing; with aLines, how many
// purchase lines that filing appended.
QSet<QString> OutboxReferences(const QString& aFolder, int* aAppended = nullptr)
{
    TTeamOutbox outbox(aFolder + TeamOutboxFileName);
    outbox.Open();
    const int appended = outbox.FileUnfiledPurchases(aFolder);
    if (aAppended)
        *aAppended = appended;
    QSet<QString> references;
    for (const TTeamEntry& entry : outbox.Pending(1'000'000)) {
        if (entry.Kind == TTeamEntryKind::Purchase)
            references.insert(entry.Reference);
    }
    return references;
}

// Runs the buyer in aMode until it has reported aReports purchases (or has ended); returns the
// last purchase it reported.
int RunBuyer(const QString& aFolder, const char* aMode, int aReports)
{
    QProcess buyer;
    buyer.start(QStringLiteral(QUAY_TEAM_BUYER), {aFolder, aMode});
    EXPECT_TRUE(buyer.waitForStarted()) << buyer.errorString().toStdString();
    int reported = 0;
    QDeadlineTimer deadline(30000);
    while (reported < aReports && buyer.state() == QProcess::Running && !deadline.hasExpired()) {
        if (!buyer.canReadLine())
            buyer.waitForReadyRead(100);
        while (buyer.canReadLine())
            reported = buyer.readLine().trimmed().toInt();
    }
    if (buyer.state() == QProcess::Running)
        buyer.kill(); // SIGKILL
    buyer.waitForFinished();
    while (buyer.canReadLine())
        reported = buyer.readLine().trimmed().toInt();
    EXPECT_EQ(buyer.exitStatus(), QProcess::CrashExit);
    return reported;
}

TEST_F(TTeamFolderTest, KilledWhileBuyingEveryPurchaseIsInBothOrNeither)
{
    int reported = 0;
    for (int round = 0; round < 3; ++round) {
        // Killed at a different moment each round, after some purchases were reported.
        const int last = RunBuyer(Folder(), "loop", 3 + 11 * round);
        ASSERT_GE(last, 3 + 11 * round) << "the buyer reported too few purchases";
        reported += last;
        const QSet<QString> inOutbox = OutboxReferences(Folder());
        const QSet<QString> inFile = FileReferences(Folder());
        EXPECT_EQ(inOutbox, inFile);
        // Every purchase reported before the kill is there (each round starts again at R1, so
        // the later rounds' lines add to the file; the references are counted once).
        for (int n = 1; n <= last; ++n)
            EXPECT_TRUE(inFile.contains(QStringLiteral("R%1").arg(n))) << n;
    }
    // Each round's purchases are lines of their own: none lost, none doubled by the filing.
    EXPECT_GE(TPurchaseFile(Folder(), "BUYER7").ReadLines().size(), reported);
    TTeamOutbox outbox(OutboxPath());
    outbox.Open();
    EXPECT_EQ(outbox.PendingCount(), TPurchaseFile(Folder(), "BUYER7").ReadLines().size());
}

TEST_F(TTeamFolderTest, KilledBetweenTheOutboxAndThePurchaseLineTheNextStartFilesIt)
{
    EXPECT_EQ(RunBuyer(Folder(), "between", 1), 0);
    EXPECT_TRUE(FileReferences(Folder()).isEmpty()) << "the kill came before the purchase line";
    int appended = 0;
    EXPECT_EQ(OutboxReferences(Folder(), &appended), QSet<QString>{"R1"});
    EXPECT_EQ(appended, 1);
    EXPECT_EQ(FileReferences(Folder()), QSet<QString>{"R1"});
    EXPECT_EQ(TPurchaseFile(Folder(), "BUYER7").ReadLines().size(), 1);
}

} // namespace
