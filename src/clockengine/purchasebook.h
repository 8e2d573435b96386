// The buyer's own purchases and the credit they use up: each purchase becomes a line of the
// login's purchase file; a line the file will not take is kept, the frames are told, and it is
// tried again until it goes in (or into a fallback file when the engine ends). The credit is
// the auction's balance less the purchases after the last invoice of their auction, counted in a
// ledger that a long purchase file fills in the background at login.
#pragma once

#include "auctionlist.h"
#include "buyersession.h"
#include "clocklisteners.h"
#include "clocksource.h"
#include "purchasejournal.h"
#include "purchaseledger.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class TPurchaseFileScan;

class TPurchaseBook
{
public:
    // aDataFolder ends in '/'. aFallbackFolder empty: the user's documents folder.
    TPurchaseBook(const TBuyerSession& aSession, TClockListeners& aListeners, const TAuctionList& aAuctionList,
                  const IWallClock& aWallClock, QString aDataFolder, QString aFallbackFolder);
    ~TPurchaseBook();

    // Stops the login's background work, then saves what is unsaved, into the fallback files
    // what the purchase file still refuses. Tells nobody: the listeners may be going.
    void Close();

    // The clean-up and the credit's reading of the file run beside the login, not in its way.
    void LoggedIn();
    // The next login's credit is the auction's to report again.
    void LoggedOut() { mCreditKnown = false; }

    // aFields: reference, buyer nr, price, -, boxes, login ID, weight; aData: the whole text.
    void ChargeOwnPurchase(int aClockNr, const QList<QByteArray>& aFields, const QByteArray& aData);
    // Tells every listener of the purchase and appends it to the purchase file, after the
    // journal's copy when there is a journal. aPurchase is the same purchase as the engine's sale.
    void RecordOwnPurchase(int aClockNr, const TClockInfo& aClock, const QList<QByteArray>& aFields,
                           const QByteArray& aTime, const TSaleRecord& aPurchase);
    // The team desk's outbox; null (the default): none. Not owned; must outlive the book's use.
    void SetJournal(IPurchaseJournal* aJournal) { mJournal = aJournal; }

    void BalanceInfoReceived(const QByteArray& aData, bool aUseStored);
    void InvoiceInfoReceived(const QByteArray& aData);

    QDateTime InvoiceTime(int aEntryNr) const;
    double Balance() const { return mBalance; }
    double CreditLimit() const { return mCreditLimit; }
    double OpenCredit() const { return mOpenCredit; }
    std::optional<double> AvailableCredit() const
    {
        return mCreditKnown ? std::optional<double>(mOpenCredit) : std::nullopt;
    }

    QList<QByteArray> UnsavedPurchases() const { return mUnsavedPurchases.value(mSession.LoginID); }
    QString FallbackPurchaseFile(const QByteArray& aLoginID) const;
    void SetRetryInterval(std::chrono::milliseconds aInterval) { mRetryTimer.setInterval(aInterval); }
    bool RetryPending() const { return mRetryTimer.isActive(); }
    // Saves what can be saved and tells the listeners when the state changes: the first reason,
    // or an empty text once every purchase is saved.
    void SaveUnsavedPurchases();
    void FinishPurchaseFileWork();
    bool PurchaseFileWorkRunning() const { return mScan != nullptr; }

private:
    // Starts reading the login's purchase file in the background, with the 90-day clean-up when
    // aCleanUp; a scan already on its way for the same login is kept.
    void StartPurchaseScan(bool aCleanUp);
    void TakePurchaseScan();
    void AddToLedger(const QByteArray& aLoginID, const QByteArray& aFileLine);
    bool LedgerReady() const;
    void ShowCredit();
    void UpdateCredit(double aOpenCredit);
    // Appends the unsaved purchases of aLoginID to its file, oldest first. Throws EFileError.
    void SavePurchases(const QByteArray& aLoginID);
    void WriteFallbackFiles();

    const TBuyerSession& mSession;
    IPurchaseJournal* mJournal = nullptr;
    TClockListeners& mListeners;
    const TAuctionList& mAuctionList;
    const IWallClock& mWallClock;
    const QString mDataFolder;
    const QString mFallbackFolder;

    std::array<std::optional<QDateTime>, AuctionEntryCount + 1> mInvoiceTimes; // index 0 unused
    double mBalance = 0.0;
    double mCreditLimit = 0.0;
    double mOpenCredit = 0.0;
    bool mCreditKnown = false;

    // Own purchases whose write failed, per login ID; written before the next one.
    QHash<QByteArray, QList<QByteArray>> mUnsavedPurchases;
    // The text last told to the listeners; empty while every purchase is saved.
    QString mSaveProblem;
    QTimer mRetryTimer;

    // The credit's view of the purchase file of mLedgerLogin, with the unsaved purchases.
    std::optional<TPurchaseLedger> mLedger;
    QByteArray mLedgerLogin;
    QString mLedgerError; // the file could not be read: no credit can be computed
    int mLoggedDamagedLines = 0; // the damaged-line count last logged
    QStringList mCutsSetAside; // side files that took a cut write in this save, not yet told
    // The background work on the purchase file and what happened to the file since it began.
    std::unique_ptr<TPurchaseFileScan> mScan;
    TPurchaseLedger mLedgerSinceScan;
    // A balance arrived while the ledger was not there: the credit is shown when it is.
    bool mCreditWaiting = false;
    // Receives the scan's "finished" on this thread; its queued calls die with it.
    std::unique_ptr<QObject> mThreadContext;
};
