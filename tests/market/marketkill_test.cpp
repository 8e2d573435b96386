// A copy of the program killed while it writes: the file opens, passes SQLite's own check and
// holds whole batches only.
#include "marketfixture.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace {

TEST_F(TMarketFileTest, KilledWhileWritingLosesOnlyUnwrittenSalesAndIsNotDamaged)
{
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(QUAY_MARKET_WRITER), {FilePath()});
        ASSERT_TRUE(writer.waitForStarted()) << writer.errorString().toStdString();
        // Kill it at a different moment each round: after some commits have been reported.
        long reported = 0;
        QDeadlineTimer deadline(20000);
        while (reported < 5 + 7 * round && !deadline.hasExpired()) {
            if (!writer.canReadLine())
                writer.waitForReadyRead(100);
            while (writer.canReadLine())
                reported = writer.readLine().trimmed().toLong();
        }
        ASSERT_GE(reported, 5 + 7 * round) << "the writer reported too few commits";
        writer.kill();
        writer.waitForFinished();
        while (writer.canReadLine())
            reported = writer.readLine().trimmed().toLong();

        TRawConnection raw(FilePath());
        EXPECT_EQ(raw.Exec("PRAGMA integrity_check").toString(), "ok");
        const qint64 sales = raw.Exec("SELECT COUNT(*) FROM sale").toLongLong();
        EXPECT_EQ(sales % 100, 0) << "a batch is written whole or not at all";
        // Every batch reported was committed before the report, in this and the earlier rounds.
        EXPECT_GE(sales, reported * 100);
    }
    TMarketStore store(FilePath());
    EXPECT_TRUE(store.Open().MovedAsidePath.isEmpty());
}

} // namespace
