// The clock engine: the buyer-side state of up to twenty auction clocks, the local price run, the
// buy decision on an amount key, typed amounts, sub-buyers, purchases and credit, the settings,
// and the start of the webcam viewer. It has no window: protocol events arrive through the
// operations of TCallbackInterfaceObject, frames hear back through IClockListener, and the
// communication module is reached through ICommLink. Everything runs on the GUI thread.
#pragma once

#include "auctionlist.h"
#include "buyfeedback.h"
#include "clockevents.h"
#include "clocksource.h"
#include "clocktimer.h"
#include "enginesettings.h"
#include "purchaseledger.h"
#include "clockcommon.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Everything the engine takes from its surroundings. Empty members get the real thing, so the
// program passes nothing and tests replace what they need.
struct TClockEngineEnvironment
{
    // The data folder, ending in '/'. Empty: DataFolderPath().
    QString DataFolder;
    // The folder of the running program, where the webcam viewer lives. Empty: the application's.
    QString ProgramFolder;
    // The program's parameters without its own path. Unset: the application's.
    std::optional<QStringList> CommandLine;
    // Local time of purchases and of the 90-day clean-up.
    std::shared_ptr<const IWallClock> WallClock;
    // The high-resolution counter: time since a clock's last price step at a buy.
    std::shared_ptr<const ISteadyClock> SteadyClock;
    // One timer per clock number for the price run.
    TClockTimerFactory TimerFactory;
    // One timer per clock number that waits for the auction's answer to a buy.
    TClockTimerFactory ConfirmTimerFactory;
    // Blocks the GUI thread for the delay switches of the command line.
    std::function<void(std::chrono::milliseconds)> Pause;
    // Starts a program detached, with an argument list and no shell; false when it did not start.
    std::function<bool(const QString& aProgram, const QStringList& aArguments)> StartProgram;
    // Where purchases that the purchase file would not take go when the engine ends. Empty: the
    // user's documents folder.
    QString FallbackFolder;
};

// The webcam viewer's file name, beside the running program.
inline constexpr char WebcamProgramName[] = "quaylook";

class TClockEngine final : public TCallbackInterfaceObject
{
public:
    // Creates the data folder's "TRANSACTIONS" folder (EFileError when it cannot), reads the
    // settings and the auction list. Listeners and links are registered afterwards.
    explicit TClockEngine(TClockEngineEnvironment aEnvironment = {});
    // Writes the settings, waits for the purchase file's work of the login and makes a last try
    // to save unsaved purchases; those the purchase file still refuses go to the fallback file.
    // Listeners and links are not called: their owners removed them.
    ~TClockEngine() override;

    // --- Operations of the user interface ---
    void ActivateClock(int aClockNr, IClockListener* aListener) override;
    bool IsClockShown(int aClockNr) override;
    bool IsLoggedIn() override { return mLoggedIn; }
    void RequestClockInfo(int aClockNr, IClockListener* aListener) override;
    void AddListener(IClockListener* aListener) override;
    void RemoveListener(IClockListener* aListener) override;
    void GetDataFolder(QString& aFolder) override { aFolder = mDataFolder; }
    void Login(const QByteArray& aServerIP, const QByteArray& aLoginID, const QByteArray& aPassword) override;
    void SetSubnumber(IClockListener* aListener, int aSubNr) override;
    void GetSetting(const QByteArray& aName, QVariant& aValue) override;
    void SetLanguage(int aIndex) override;
    // A typed amount, at most the boxes for sale, for the current clock.
    void SubmitAmount(int aAmount) override;

    // --- Operations of the communication module ---
    void AddCommLink(ICommLink* aLink) override;
    void RemoveCommLink(ICommLink* aLink) override;
    void ConnectionStateChanged(ICommLink* aSender, int aState, const QVariant& aInfo) override;
    void LineQualityChanged(ICommLink* aSender, int aQuality) override;
    void ClockStateChanged(ICommLink* aSender, int aClockNr, const QByteArray& aClusterID,
                           const QByteArray& aAuctionName, const QByteArray& aShortName, bool aActive) override;
    void SubnumberReceived(ICommLink* aSender, int aClockNr, const QByteArray& aBuyerID, int aSubNr,
                           const QByteArray& aEndUser, const QByteArray& aBuyerName, bool aAllowed) override;
    void ClockBuyerDataReceived(ICommLink* aSender, int aClockNr, const QByteArray& aBuyerID, int aRights) override;
    // aLotRecord: twelve '|'-separated fields (check ID, lot number, start price, boxes, size,
    // freshness, presentation, species, vessel, minimum price, weight and total weight in tenths).
    void LotDataReceived(ICommLink* aSender, int aClockNr, const QByteArray& aLotRecord, const QByteArray& aNextLot1,
                         const QByteArray& aNextLot2, const QByteArray& aNextLot3, const QByteArray& aNextLot4) override;
    // aData: "delay|threshold|step;threshold|step;...".
    void StepTableReceived(int aClockNr, const QByteArray& aData) override;
    // aData: "x|x|timeout ms|login ID of the buyer asked".
    void AmountRequested(int aClockNr, const QByteArray& aData) override;
    void ClockStarted(int aClockNr, int aSpeed, const QByteArray& aCheckID) override;
    void ClockStopped(int aClockNr, int aBuyerNr, int aPrice) override;
    void ClockResult(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType) override;
    void BuyIntentionReceived(int aClockNr, int aPrice) override;
    // aData: "reference|buyer nr|price|-|boxes|login ID|total weight in tenths". An own purchase
    // is appended to the purchase file. When that fails the purchase is kept, every listener hears
    // NotifyCode::PurchasesNotSaved, and it is tried again every PurchaseRetryInterval.
    void TransactionReceived(int aClockNr, const QByteArray& aData) override;
    // aData: "code@DDMMYYYYHHMM#code@DDMMYYYYHHMM...".
    void InvoiceInfoReceived(const QByteArray& aData) override;
    // aData: credit limit in characters 1..14, available amount in 15..28, both in hundredths.
    void BalanceInfoReceived(const QByteArray& aData, bool aUseStored) override;
    void MessageReceived(const QByteArray& aText) override;

    // --- Parts beside the buying screen (market memory, watch list) ---
    // Not owned; the owner removes its listener before it is destroyed.
    void AddEventListener(IClockEventListener* aListener);
    void RemoveEventListener(IClockEventListener* aListener);

    // --- Operations of the main window ---
    void Logout();
    void PageUp();
    void PageDown();
    void SetAmountKeys(const TAmountKeys& aKeys);
    void StartWebcam(int aClockNr);

    // The application-wide key filter asks this first with a Qt::Key value and the modifiers
    // held. F1..F12 without Shift, Ctrl and Alt buy (while the line allows it) and are consumed
    // whether or not a buy was sent; true means no window may see the key. A key that sends
    // nothing tells the frames why.
    bool HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers);
    // Buys at the price on screen of the current clock with the buyer number chosen on its
    // frame; a refusal is shown on that frame (on every frame when there is no current clock).
    TBuyRefusal BuyAtCurrentPrice(int aAmount);
    // The one buy path, for the keys and for automatic buyers alike: buys aAmount (1..9999
    // boxes, 0 typed afterwards, -1 the entire lot) on clock aClockNr for sub-buyer aSubNr at the
    // price on screen, once per clock start. Says why when it sent nothing, and shows nothing.
    TBuyRefusal Buy(int aClockNr, int aAmount, int aSubNr);
    // The buyer number chosen on the frame of aClockNr; 0 when none is chosen.
    int ChosenSubnumber(int aClockNr) const;
    // The local price run of aClockNr is stepping the price on screen.
    bool IsPriceRunning(int aClockNr) const;

    // How long a sent buy waits for the auction's agreement, stop or new start before the frame
    // says it was not confirmed and the price follows the clock again.
    void SetConfirmTimeout(std::chrono::milliseconds aTimeout) { mConfirmTimeout = aTimeout; }
    std::chrono::milliseconds ConfirmTimeout() const { return mConfirmTimeout; }
    // Time kept in hand when the auction asks for a typed amount, on top of the measured round
    // trip, so that the answer arrives before the auction stops waiting.
    void SetAmountSafetyMargin(std::chrono::milliseconds aMargin) { mAmountSafetyMargin = aMargin; }
    // The round trip measured from a buy to the auction's stop on aClockNr; -1 before the first.
    int MeasuredRoundTripMs(int aClockNr) const;

    // --- State the main window and the frames read ---
    const TClockInfo& Clock(int aClockNr) const;
    int CurrentClock() const { return mCurrentClock; }
    const TAmountKeys& AmountKeys() const { return mAmountKeys; }
    int Language() const { return mLanguage; }
    // The buyer number chosen on the current clock's frame.
    int Subnumber() const { return ChosenSubnumber(mCurrentClock); }
    bool HotkeysEnabled() const { return mHotkeysEnabled; }
    const QString& DataFolder() const { return mDataFolder; }
    QByteArray ServerIP() const { return mServerIP; }
    void SetServerIP(const QByteArray& aAddress) { mServerIP = aAddress; }
    QByteArray LoginID() const { return mLoginID; }
    void SetLoginID(const QByteArray& aLoginID) { mLoginID = aLoginID.toUpper(); }
    bool InternetBuyer() const { return mInternetBuyer; }
    void SetInternetBuyer(bool aInternetBuyer) { mInternetBuyer = aInternetBuyer; }
    QByteArray AuctionCode(int aEntryNr) const { return mAuctionList.Code(aEntryNr); }
    QByteArray AuctionDescription(int aEntryNr) const { return mAuctionList.Description(aEntryNr); }
    // Time of the last invoice of auction entry 1..10; null when there is none.
    QDateTime InvoiceTime(int aEntryNr) const;
    double Balance() const { return mBalance; }
    double CreditLimit() const { return mCreditLimit; }
    double OpenCredit() const { return mOpenCredit; }
    // The available credit once the auction has reported a balance in this login (and the
    // purchase file was read for it); none before.
    std::optional<double> AvailableCredit() const
    {
        return mCreditKnown ? std::optional<double>(mOpenCredit) : std::nullopt;
    }
    // What automatic buys may spend a day, in hundredths; none: no such budget. Set from the
    // settings window, kept in farbid.ini at once (EFileError when it cannot be written).
    std::optional<std::int64_t> DailyAutoBuyBudget() const { return mDailyAutoBuyBudget; }
    void SetDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget);
    // Local wall time, as purchases are stamped.
    QDateTime WallTime() const;
    // The own purchases of the login that the purchase file has not taken yet, oldest first.
    QList<QByteArray> UnsavedPurchases() const { return mUnsavedPurchases.value(mLoginID); }
    // Where unsaved purchases of aLoginID go when the engine ends with them.
    QString FallbackPurchaseFile(const QByteArray& aLoginID) const;

    // Unsaved purchases are tried again this often (default 5 s); takes effect at the next try.
    void SetPurchaseRetryInterval(std::chrono::milliseconds aInterval);
    bool PurchaseRetryPending() const { return mRetryTimer->isActive(); }
    // Tries to save every unsaved purchase now, and says how it went (the retry timer's work).
    void RetryUnsavedPurchases();
    // Waits for the purchase file's work started at login and takes its result at once (for the
    // ones that cannot wait for the event loop: the end of the engine, tests, benchmarks).
    void FinishPurchaseFileWork();
    bool PurchaseFileWorkRunning() const { return mScan != nullptr; }

private:
    ICommLink* Link() const { return mCommLinks.isEmpty() ? nullptr : mCommLinks.first(); }
    static bool IsClockNr(int aClockNr) { return aClockNr >= 1 && aClockNr <= MaxClockNr; }
    bool IsOwnLoginID(const QByteArray& aLoginID) const;

    void NotifyAll(int aCode, const QVariant& aValue);
    void NotifyClock(int aClockNr, int aCode, const QVariant& aValue);
    // Listeners as they are now; each call checks that its listener is still registered, so a
    // listener may remove itself or another from inside a notification.
    template <typename TCall> void ForEachListener(TCall aCall);
    template <typename TCall> void ForEachEventListener(TCall aCall);
    TSaleRecord SaleRecord(int aClockNr, const QList<QByteArray>& aFields, bool aOwn) const;

    void ResetClocks();
    void SetLoggedIn(bool aLoggedIn);
    // Starts reading the login's purchase file in the background, with the 90-day clean-up when
    // aCleanUp; a scan already on its way for the same login is kept.
    void StartPurchaseScan(bool aCleanUp);
    void TakePurchaseScan();
    void AddToLedger(const QByteArray& aLoginID, const QByteArray& aFileLine);
    bool LedgerReady() const;
    void ShowCredit();
    void SetCurrentClock(int aClockNr);
    void ApplyLot(int aClockNr, const QByteArray& aLotRecord, const std::array<QByteArray, NextLotCount>& aNextLots);
    int StepSize(const TClockInfo& aClock) const;
    // One step of the price run; false when the run ends.
    bool PriceStep(TClockInfo& aClock);
    void PriceTick(int aClockNr);
    // Ends the run of aClockNr showing its last price; answers the auction that the buyer did
    // not buy when it is the current clock and no buy was sent this start.
    void EndPriceRun(int aClockNr);
    // The auction did not answer a buy in time: say so and let the price follow the clock again.
    void ConfirmTimedOut(int aClockNr);
    // The auction answered, stopped or restarted aClockNr: a waiting buy is settled.
    void SettleBuy(int aClockNr);
    // This buyer's buy on aClockNr ended without a purchase: tell the frame.
    void ReportNotBought(int aClockNr);
    std::chrono::milliseconds StartDelay() const;
    // The high-resolution counter in PerfFrequency ticks.
    std::int64_t CounterNow() const;
    int MillisecondsSinceLastTick(const TClockInfo& aClock) const;

    QByteArray PurchaseLine(int aClockNr, const QList<QByteArray>& aFields, const QByteArray& aTime) const;
    // Appends the unsaved purchases of aLoginID to its file, oldest first. Throws EFileError.
    void SavePurchases(const QByteArray& aLoginID);
    // Saves what can be saved and tells the listeners when the state changes: the first reason,
    // or an empty text once every purchase is saved.
    void SaveUnsavedPurchases();
    void WriteFallbackFiles();
    void UpdateCredit(double aOpenCredit);

    TClockEngineEnvironment mEnvironment;
    static constexpr std::int64_t PerfFrequency = 1'000'000'000; // steady-clock ticks per second
    int mCurrentClock = 0;
    TAmountKeys mAmountKeys = DefaultAmountKeys;
    bool mLoggedIn = false;
    std::array<std::optional<QDateTime>, AuctionEntryCount + 1> mInvoiceTimes; // index 0 unused
    double mBalance = 0.0;
    double mCreditLimit = 0.0;
    double mOpenCredit = 0.0;
    bool mCreditKnown = false;
    std::optional<std::int64_t> mDailyAutoBuyBudget;
    TAuctionList mAuctionList;
    QString mDataFolder;
    QList<IClockListener*> mListeners;
    QList<ICommLink*> mCommLinks;
    QList<IClockEventListener*> mEventListeners;
    std::array<TClockInfo, MaxClockNr + 1> mClocks;
    std::array<std::unique_ptr<IClockTimer>, MaxClockNr + 1> mClockTimers;
    std::array<std::unique_ptr<IClockTimer>, MaxClockNr + 1> mConfirmTimers;
    std::unique_ptr<TSettingsFile> mSettingsFile;
    // The buyer number chosen on the frame showing each clock; 0: none.
    std::array<int, MaxClockNr + 1> mChosenSubnumbers{};

    // What became of this start's buy on one clock.
    struct TBuyWatch
    {
        bool Sent = false;            // a buy intention went out this start
        bool AwaitingAnswer = false;  // no agreement, stop or new start since
        bool AwaitingSale = false;    // no own transaction since
        std::int64_t SentAt = 0;      // counter at the buy
        int RoundTripMs = -1;         // buy to the auction's stop, the last time one was measured
    };
    std::array<TBuyWatch, MaxClockNr + 1> mBuys{};
    // Counter at the start or the last step of each clock's run, for catching up after a buy.
    std::array<std::int64_t, MaxClockNr + 1> mRunMarks{};
    std::chrono::milliseconds mConfirmTimeout{1500};
    std::chrono::milliseconds mAmountSafetyMargin{250};
    // The identity whose desk the frames keep across reconnects.
    QByteArray mDeskLoginID;
    int mLanguage = LanguageIndex::Portuguese;
    QByteArray mServerIP;
    bool mInternetBuyer = true;
    QByteArray mLoginID;
    bool mHotkeysEnabled = true;
    // Own purchases whose write failed, per login ID; written before the next one.
    QHash<QByteArray, QList<QByteArray>> mUnsavedPurchases;
    // The text last told to the listeners; empty while every purchase is saved.
    QString mSaveProblem;
    std::unique_ptr<QTimer> mRetryTimer;

    // The credit's view of the purchase file of mLedgerLogin, with the unsaved purchases.
    std::optional<TPurchaseLedger> mLedger;
    QByteArray mLedgerLogin;
    QString mLedgerError; // the file could not be read: no credit can be computed
    int mLoggedDamagedLines = 0; // the damaged-line count last logged
    QStringList mCutsSetAside; // side files that took a cut write in this save, not yet told
    // The background work on the purchase file and what happened to the file since it began.
    std::unique_ptr<class TPurchaseFileScan> mScan;
    TPurchaseLedger mLedgerSinceScan;
    // A balance arrived while the ledger was not there: the credit is shown when it is.
    bool mCreditWaiting = false;
    // Receives the scan's "finished" on this thread; its queued calls die with it.
    std::unique_ptr<QObject> mThreadContext;
};
