// The purchase file's work at login on a thread of its own: the 90-day clean-up and the ledger
// that the credit is computed from. A purchase file of any length then neither holds up the
// login nor freezes the window; the credit is shown once the ledger is there.
#pragma once

#include "purchasefile.h"
#include "purchaseledger.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

struct TPurchaseScanResult
{
    TPurchaseLedger Ledger;  // the lines before the scan's end, as they stand after the clean-up
    TCleanUpResult CleanUp;
    bool LedgerComplete = false; // every line before the scan's end was read
    bool CleanedUp = false;  // a clean-up was asked for and ran to its end
    QString Error;           // why the file could not be read or rewritten; empty when it could
};

class TPurchaseFileScan
{
public:
    // Starts at once. aScanEnd (TPurchaseFile::WholeLinesEnd, taken before any purchase the
    // caller tracks itself): the scan reads up to there. With aCleanUpNow the clean-up runs too.
    // aFinished is called on the scan's own thread when the result is there.
    TPurchaseFileScan(TPurchaseFile aFile, QByteArray aLoginID, qint64 aScanEnd,
                      std::optional<QDateTime> aCleanUpNow, std::function<void()> aFinished);
    // Asks the scan to stop and waits for it: a clean-up stops before its rename.
    ~TPurchaseFileScan();
    TPurchaseFileScan(const TPurchaseFileScan&) = delete;
    TPurchaseFileScan& operator=(const TPurchaseFileScan&) = delete;

    const QByteArray& LoginID() const { return mLoginID; }
    bool Finished() const { return mFinished.load(); }
    // Blocks until the scan is done; then Result may be taken.
    void Wait();
    TPurchaseScanResult TakeResult();

private:
    void Run();

    TPurchaseFile mFile;
    QByteArray mLoginID;
    qint64 mScanEnd;
    std::optional<QDateTime> mCleanUpNow;
    std::function<void()> mFinishedCall;
    TPurchaseScanResult mResult;
    std::atomic<bool> mCancelled{false};
    std::atomic<bool> mFinished{false};
    std::thread mThread;
};
