// The clock engine: the buyer-side state of up to twenty auction clocks, the local price run, the
// buy decision on an amount key, typed amounts, sub-buyers, purchases and credit, the settings,
// and the start of the webcam viewer. It has no window: protocol events arrive through the
// operations of TCallbackInterfaceObject, frames hear back through IClockListener, and the
// communication module is reached through ICommLink. Everything runs on the GUI thread.
// The engine is the one face of its parts: the clocks' records (TClockStates), the price run
// (TClockPriceRun), the buy desk (TBuyDesk) and the purchase book (TPurchaseBook). It owns them,
// hands each the narrow view it needs, and routes every event to them in a fixed order.
#pragma once

#include "auctionlist.h"
#include "buydesk.h"
#include "buyersession.h"
#include "buyfeedback.h"
#include "clockevents.h"
#include "clocklisteners.h"
#include "clockpricerun.h"
#include "clocksource.h"
#include "clockstates.h"
#include "clocktimer.h"
#include "enginesettings.h"
#include "purchasebook.h"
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
    bool IsClockShown(int aClockNr) override { return mListeners.IsClockShown(aClockNr); }
    bool IsLoggedIn() override { return mSession.LoggedIn; }
    void RequestClockInfo(int aClockNr, IClockListener* aListener) override;
    void AddListener(IClockListener* aListener) override;
    void RemoveListener(IClockListener* aListener) override;
    void GetDataFolder(QString& aFolder) override { aFolder = mDataFolder; }
    void Login(const QByteArray& aServerIP, const QByteArray& aLoginID, const QByteArray& aPassword) override;
    void SetSubnumber(IClockListener* aListener, int aSubNr) override
    {
        mBuyDesk.SetSubnumber(aListener, aSubNr);
    }
    void GetSetting(const QByteArray& aName, QVariant& aValue) override;
    void SetLanguage(int aIndex) override;
    // A typed amount, at most the boxes for sale, for the current clock.
    void SubmitAmount(int aAmount) override { mBuyDesk.SubmitAmount(aAmount); }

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
    void StepTableReceived(int aClockNr, const QByteArray& aData) override
    {
        mPriceRun.ReadStepTable(aClockNr, aData);
    }
    // aData: "x|x|timeout ms|login ID of the buyer asked".
    void AmountRequested(int aClockNr, const QByteArray& aData) override
    {
        mBuyDesk.RequestAmount(aClockNr, aData);
    }
    void ClockStarted(int aClockNr, int aSpeed, const QByteArray& aCheckID) override;
    void ClockStopped(int aClockNr, int aBuyerNr, int aPrice) override;
    void ClockResult(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType) override;
    void BuyIntentionReceived(int aClockNr, int aPrice) override;
    // aData: "reference|buyer nr|price|-|boxes|login ID|total weight in tenths". An own purchase
    // is appended to the purchase file. When that fails the purchase is kept, every listener hears
    // NotifyCode::PurchasesNotSaved, and it is tried again every PurchaseRetryInterval.
    void TransactionReceived(int aClockNr, const QByteArray& aData) override;
    // aData: "code@DDMMYYYYHHMM#code@DDMMYYYYHHMM...".
    void InvoiceInfoReceived(const QByteArray& aData) override { mPurchaseBook.InvoiceInfoReceived(aData); }
    // aData: credit limit in characters 1..14, available amount in 15..28, both in hundredths.
    void BalanceInfoReceived(const QByteArray& aData, bool aUseStored) override
    {
        mPurchaseBook.BalanceInfoReceived(aData, aUseStored);
    }
    void MessageReceived(const QByteArray& aText) override;

    // --- Parts beside the buying screen (market memory, watch list) ---
    // Not owned; the owner removes its listener before it is destroyed.
    void AddEventListener(IClockEventListener* aListener) { mListeners.AddEventListener(aListener); }
    void RemoveEventListener(IClockEventListener* aListener) { mListeners.RemoveEventListener(aListener); }

    // --- Operations of the main window ---
    void Logout();
    void PageUp();
    void PageDown();
    void SetAmountKeys(const TAmountKeys& aKeys);
    // The language chosen in the settings window: every listener follows at once, and farbid.ini
    // keeps it for the next start (EFileError when it cannot be written; the language is in force).
    void KeepLanguage(int aIndex);
    void StartWebcam(int aClockNr);

    // The application-wide key filter asks this first with a Qt::Key value and the modifiers
    // held. F1..F12 without Shift, Ctrl and Alt buy (while the line allows it) and are consumed
    // whether or not a buy was sent; true means no window may see the key. A key that sends
    // nothing tells the frames why.
    bool HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers)
    {
        return mBuyDesk.HandleShortcutKey(aKey, aModifiers);
    }
    // Buys at the price on screen of the current clock with the buyer number chosen on its
    // frame; a refusal is shown on that frame (on every frame when there is no current clock).
    TBuyRefusal BuyAtCurrentPrice(int aAmount) { return mBuyDesk.BuyAtCurrentPrice(aAmount); }
    // The one buy path, for the keys and for automatic buyers alike: buys aAmount (1..9999
    // boxes, 0 typed afterwards, -1 the entire lot) on clock aClockNr for sub-buyer aSubNr at the
    // price on screen, once per clock start. Says why when it sent nothing, and shows nothing.
    TBuyRefusal Buy(int aClockNr, int aAmount, int aSubNr) { return mBuyDesk.Buy(aClockNr, aAmount, aSubNr); }
    // The buyer number chosen on the frame of aClockNr; 0 when none is chosen.
    int ChosenSubnumber(int aClockNr) const { return mBuyDesk.ChosenSubnumber(aClockNr); }
    // The local price run of aClockNr is stepping the price on screen.
    bool IsPriceRunning(int aClockNr) const { return IsClockNr(aClockNr) && mPriceRun.IsRunning(aClockNr); }

    // How long a sent buy waits for the auction's agreement, stop or new start before the frame
    // says it was not confirmed and the price follows the clock again.
    void SetConfirmTimeout(std::chrono::milliseconds aTimeout) { mBuyDesk.SetConfirmTimeout(aTimeout); }
    std::chrono::milliseconds ConfirmTimeout() const { return mBuyDesk.ConfirmTimeout(); }
    // Time kept in hand when the auction asks for a typed amount, on top of the measured round
    // trip, so that the answer arrives before the auction stops waiting.
    void SetAmountSafetyMargin(std::chrono::milliseconds aMargin) { mBuyDesk.SetAmountSafetyMargin(aMargin); }
    // The round trip measured from a buy to the auction's stop on aClockNr; -1 before the first.
    int MeasuredRoundTripMs(int aClockNr) const { return mBuyDesk.MeasuredRoundTripMs(aClockNr); }

    // --- State the main window and the frames read ---
    const TClockInfo& Clock(int aClockNr) const { return mClocks.Clock(aClockNr); }
    int CurrentClock() const { return mSession.CurrentClock; }
    const TAmountKeys& AmountKeys() const { return mBuyDesk.AmountKeys(); }
    int Language() const { return mLanguage; }
    // The buyer number chosen on the current clock's frame.
    int Subnumber() const { return ChosenSubnumber(mSession.CurrentClock); }
    bool HotkeysEnabled() const { return mSession.HotkeysEnabled; }
    const QString& DataFolder() const { return mDataFolder; }
    QByteArray ServerIP() const { return mServerIP; }
    void SetServerIP(const QByteArray& aAddress) { mServerIP = aAddress; }
    QByteArray LoginID() const { return mSession.LoginID; }
    void SetLoginID(const QByteArray& aLoginID) { mSession.LoginID = aLoginID.toUpper(); }
    bool InternetBuyer() const { return mInternetBuyer; }
    void SetInternetBuyer(bool aInternetBuyer) { mInternetBuyer = aInternetBuyer; }
    QByteArray AuctionCode(int aEntryNr) const { return mAuctionList.Code(aEntryNr); }
    QByteArray AuctionDescription(int aEntryNr) const { return mAuctionList.Description(aEntryNr); }
    // Time of the last invoice of auction entry 1..10; null when there is none.
    QDateTime InvoiceTime(int aEntryNr) const { return mPurchaseBook.InvoiceTime(aEntryNr); }
    double Balance() const { return mPurchaseBook.Balance(); }
    double CreditLimit() const { return mPurchaseBook.CreditLimit(); }
    double OpenCredit() const { return mPurchaseBook.OpenCredit(); }
    // The available credit once the auction has reported a balance in this login (and the
    // purchase file was read for it); none before.
    std::optional<double> AvailableCredit() const { return mPurchaseBook.AvailableCredit(); }
    // What automatic buys may spend a day, in hundredths; none: no such budget. Set from the
    // settings window, kept in farbid.ini at once (EFileError when it cannot be written).
    std::optional<std::int64_t> DailyAutoBuyBudget() const { return mDailyAutoBuyBudget; }
    void SetDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget);
    // Local wall time, as purchases are stamped.
    QDateTime WallTime() const { return mEnvironment.WallClock->Now(); }
    // The own purchases of the login that the purchase file has not taken yet, oldest first.
    QList<QByteArray> UnsavedPurchases() const { return mPurchaseBook.UnsavedPurchases(); }
    // Where unsaved purchases of aLoginID go when the engine ends with them.
    QString FallbackPurchaseFile(const QByteArray& aLoginID) const { return mPurchaseBook.FallbackPurchaseFile(aLoginID); }

    // Unsaved purchases are tried again this often (default 5 s); takes effect at the next try.
    void SetPurchaseRetryInterval(std::chrono::milliseconds aInterval) { mPurchaseBook.SetRetryInterval(aInterval); }
    // The team desk's outbox, told of each own purchase with its purchase line; null: none.
    void SetPurchaseJournal(IPurchaseJournal* aJournal) { mPurchaseBook.SetJournal(aJournal); }
    bool PurchaseRetryPending() const { return mPurchaseBook.RetryPending(); }
    // Tries to save every unsaved purchase now, and says how it went (the retry timer's work).
    void RetryUnsavedPurchases() { mPurchaseBook.SaveUnsavedPurchases(); }
    // Waits for the purchase file's work started at login and takes its result at once (for the
    // ones that cannot wait for the event loop: the end of the engine, tests, benchmarks).
    void FinishPurchaseFileWork() { mPurchaseBook.FinishPurchaseFileWork(); }
    bool PurchaseFileWorkRunning() const { return mPurchaseBook.PurchaseFileWorkRunning(); }

private:
    static bool IsClockNr(int aClockNr) { return TClockStates::IsClockNr(aClockNr); }
    void SetLoggedIn(bool aLoggedIn);
    void SetCurrentClock(int aClockNr);
    TSaleRecord SaleRecord(int aClockNr, const QList<QByteArray>& aFields, bool aOwn) const;

    // Declared in the order they are built: each part gets references to the ones before it
    // (the buy desk's price run excepted, which it does not use while being built).
    TClockEngineEnvironment mEnvironment;
    QString mDataFolder;
    TBuyerSession mSession;
    TClockListeners mListeners;
    TClockStates mClocks;
    TAuctionList mAuctionList;
    TBuyDesk mBuyDesk;
    TClockPriceRun mPriceRun;
    TPurchaseBook mPurchaseBook;
    std::unique_ptr<TSettingsFile> mSettingsFile;
    std::optional<std::int64_t> mDailyAutoBuyBudget;
    int mLanguage = LanguageIndex::Portuguese;
    QByteArray mServerIP;
    bool mInternetBuyer = true;
};
