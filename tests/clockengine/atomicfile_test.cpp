#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Several write chunks, so a rewrite can be stopped with part of the new text on disk.
QByteArray Text(char aFill)
{
    return QByteArray(300 * 1024, aFill);
}

class AtomicRewrite : public testing::Test
{
protected:
    void SetUp() override
    {
        mPath = mFolder.filePath("transactions.dat");
        WriteFileAtomically(mPath, Text('o'));
    }

    QByteArray OnDisk() const { return ReadWholeFile(mPath); }
    QStringList FolderEntries() const { return QDir(mFolder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir mFolder;
    QString mPath;
};

TEST_F(AtomicRewrite, ReplacesTheWholeFile)
{
    WriteFileAtomically(mPath, Text('n'));
    EXPECT_EQ(OnDisk(), Text('n'));
    EXPECT_EQ(FolderEntries(), QStringList{"transactions.dat"});
}

TEST_F(AtomicRewrite, AnErrorHalfWayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const auto diskFull = [](qint64 aWritten) {
        if (aWritten >= Text('n').size() / 2)
            throw EFileError("disk full");
    };
    EXPECT_THROW(WriteFileAtomically(mPath, Text('n'), diskFull), EFileError);
    EXPECT_EQ(OnDisk(), Text('o'));
    EXPECT_EQ(FolderEntries(), QStringList{"transactions.dat"});
}

TEST_F(AtomicRewrite, ACrashHalfWayLeavesTheOldFileWhole)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies with half the new text written, as a power cut would leave it.
        WriteFileAtomically(mPath, Text('n'), [](qint64 aWritten) {
            if (aWritten >= Text('n').size() / 2)
                _exit(0);
        });
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the rewrite did not reach its middle";
    EXPECT_EQ(OnDisk(), Text('o'));

    // The next rewrite is not hindered by what the crash left behind.
    WriteFileAtomically(mPath, Text('n'));
    EXPECT_EQ(OnDisk(), Text('n'));
}

TEST(ReadWholeFile, AMissingFileReadsAsEmpty)
{
    QTemporaryDir folder;
    EXPECT_EQ(ReadWholeFile(folder.filePath("absent")), QByteArray());
    EXPECT_THROW(ReadWholeFile(folder.path()), EFileError); // a folder is no file
}

} // namespace
