/*
 * Runs the login work on the purchase file on a thread the constructor starts: the clean-up, whose
 * kept lines feed the ledger, or else a read of whole lines up to the scan end. Only the worker
 * writes mResult until Wait joins it; TakeResult joins and then moves the result out. The
 * destructor raises the cancel flag and joins, so the thread never outlives the object.
 */
#include "purchasescan.h"

#include <QFile>

TPurchaseFileScan::TPurchaseFileScan(TPurchaseFile aFile, QByteArray aLoginID, qint64 aScanEnd,
                                     std::optional<QDateTime> aCleanUpNow, std::function<void()> aFinished)
    : mFile(std::move(aFile))
    , mLoginID(std::move(aLoginID))
    , mScanEnd(aScanEnd)
    , mCleanUpNow(std::move(aCleanUpNow))
    , mFinishedCall(std::move(aFinished))
{
    // Started in the body, once every member the thread reads is set.
    mThread = std::thread([this] { Run(); });
}

TPurchaseFileScan::~TPurchaseFileScan()
{
    mCancelled = true;
    Wait();
}

void TPurchaseFileScan::Wait()
{
    if (mThread.joinable())
        mThread.join();
}

TPurchaseScanResult TPurchaseFileScan::TakeResult()
{
    Wait();
    return std::move(mResult);
}

void TPurchaseFileScan::Run()
{
    try {
        if (mCleanUpNow) {
            TPurchaseFile::TCleanUpRun run;
            run.ScanEnd = mScanEnd;
            run.Cancelled = &mCancelled;
            run.Kept = [this](const QByteArray& aLine, const std::optional<QDateTime>& aWallTime) {
                mResult.Ledger.AddLine(aLine, aWallTime);
            };
            run.Scanned = [this] { mResult.LedgerComplete = true; };
            mResult.CleanUp = mFile.CleanUp(*mCleanUpNow, run);
            // A cancelled clean-up leaves CleanedUp false.
            mResult.CleanedUp = !mResult.CleanUp.Cancelled;
        } else {
            QFile file(mFile.FilePath());
            if (file.exists()) {
                if (!file.open(QIODevice::ReadOnly))
                    throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(mFile.FilePath(), file.errorString()).toStdString());
                qint64 done = 0;
                // The check runs between lines, so a line that starts before mScanEnd is read
                // whole.
                while (done < mScanEnd && !mCancelled.load()) {
                    QByteArray line = file.readLine();
                    // An empty read is either end of file or a read failure; only the failure
                    // throws.
                    if (line.isEmpty()) {
                        if (file.error() != QFileDevice::NoError)
                            throw EFileError(QStringLiteral("Cannot read \"%1\": %2").arg(mFile.FilePath(), file.errorString()).toStdString());
                        break;
                    }
                    done += line.size();
                    if (!line.endsWith('\n')) {
                        // A whole record that lost its line end counts; a cut write does not.
                        if (IsWholePurchaseRecord(line))
                            mResult.Ledger.AddLine(line.endsWith('\r') ? line.chopped(1) : line);
                        break;
                    }
                    line.chop(line.endsWith("\r\n") ? 2 : 1);
                    mResult.Ledger.AddLine(line);
                }
            }
            // A cancelled read leaves LedgerComplete false, so a partial ledger is not taken for
            // the whole.
            mResult.LedgerComplete = !mCancelled.load();
        }
    } catch (const EFileError& error) {
        mResult.Error = QString::fromStdString(error.what());
    }
    mFinished = true;
    if (mFinishedCall)
        mFinishedCall();
}
