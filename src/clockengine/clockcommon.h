// The vocabulary shared by the clock engine, the communication module and the user interface:
// the clock record, login results, notification codes, connection states, the engine's
// operations and the two interfaces the engine calls outward. Texts are Windows-1252 byte
// strings; a variant value is a QVariant.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QVariant>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcClockEngine)

inline constexpr int MaxClockNr = 20;      // clocks are numbered 1..20, 0 meaning none
inline constexpr bool IsClockNr(int aClockNr) { return aClockNr >= 1 && aClockNr <= MaxClockNr; }
inline constexpr int AmountKeyCount = 12;  // F1..F12
inline constexpr int StepTableRows = 50;
inline constexpr int NextLotCount = 4;
inline constexpr char ServerNetworkID[] = "4467YR62";

// A text of at most MaxLength characters: longer input is cut when stored, so a record never
// holds more than its display and its peers expect.
template <int MaxLength>
class TShortText
{
public:
    static constexpr int Capacity = MaxLength;

    TShortText() = default;
    TShortText(const QByteArray& aText) : mText(aText.left(MaxLength)) {}
    TShortText(const char* aText) : TShortText(QByteArray(aText)) {}

    const QByteArray& Text() const { return mText; }
    operator const QByteArray&() const { return mText; }
    bool IsEmpty() const { return mText.isEmpty(); }
    void Clear() { mText.clear(); }

    friend bool operator==(const TShortText& aLeft, const TShortText& aRight) = default;
    friend bool operator==(const TShortText& aLeft, const QByteArray& aRight) { return aLeft.mText == aRight; }

private:
    QByteArray mText;
};

struct TStepRow
{
    std::int32_t Threshold = 0; // hundredths
    std::int32_t Step = 0;      // hundredths
};

// One clock and the lot on it. The engine keeps one per clock number 0..20 (0 stays empty) and
// hands them to frames read-only. Prices are hundredths of the currency unit.
struct TClockInfo
{
    std::int32_t ClockNr = 0;
    TShortText<15> ClusterID;
    TShortText<15> ShortName;
    TShortText<50> AuctionName;
    bool Active = false;
    TShortText<10> BuyerID;
    TShortText<200> Subnumbers; // the sub-buyers in '|'-delimited text form
    QByteArray LotCheckID;
    std::int32_t LotNumber = 0;
    std::int32_t BoxesToSell = 0;
    double Weight = 0.0;      // kilograms (the wire carries tenths)
    double WeightTotal = 0.0; // kilograms
    TShortText<50> Vessel;
    TShortText<50> Species;
    TShortText<5> Size;
    TShortText<5> Quality;
    TShortText<25> Presentation;
    std::int32_t StartPrice = 0;
    std::int32_t MinimumPrice = 0;
    std::array<TShortText<100>, NextLotCount> NextLots;
    std::int32_t CurrentPrice = 0;
    std::int64_t LastTick = 0; // steady-clock nanoseconds at the last local price step
    std::int32_t IntentionPrice = 0;
    std::int32_t TickDelayMs = 0;
    std::array<TStepRow, StepTableRows> StepTable{};
    bool BuyLocked = false;
};

// The result a login response carries. Received as a number: convert with ToLoginResult, which
// refuses values outside the table instead of trusting the peer.
enum class TLoginResult : std::uint8_t {
    LoggedIn = 0,
    InvalidCluster = 1,
    InvalidPassword = 2,
    Blocked = 3,
    Failure = 4,
    InvalidApplicationType = 5,
    InvalidVersion = 6,
    AlreadyLoggedIn = 7,
};

std::optional<TLoginResult> ToLoginResult(int aValue);
// "LoggedIn", "InvalidCluster", ... as the result table names them.
QByteArray LoginResultName(TLoginResult aResult);

// Codes of IClockListener::Notify. "Clock" codes go to the listeners showing that clock, the
// others to every listener.
namespace NotifyCode {
inline constexpr int BuyerNumber = 3;        // clock: buyer number of the result (Integer or text)
inline constexpr int BuyerType = 4;          // clock: buyer type letter of the result
inline constexpr int BoxesBought = 5;        // clock: boxes bought in a transaction
inline constexpr int Price = 6;              // clock: price in hundredths (Integer or text)
inline constexpr int Purchase = 21;          // all: an own purchase as a '|'-separated line
inline constexpr int CurrentClock = 22;      // all: the current clock's number
inline constexpr int CurrentAuctionName = 24; // all: the current clock's auction name
inline constexpr int Language = 25;          // all, and a new listener at once: language index
inline constexpr int PageUp = 26;            // current clock: page up in the sub-buyer list
inline constexpr int PageDown = 27;          // current clock: page down in the sub-buyer list
inline constexpr int Subnumbers = 28;        // clock: BuyerID, '|', the sub-buyer list
inline constexpr int LoggedIn = 29;          // all: Boolean
inline constexpr int ConnectionState = 30;   // all: one of ConnectionState below
inline constexpr int LineQuality = 31;       // all: one of LineQuality below
inline constexpr int LoginResult = 32;       // all: TLoginResult value after a refused login
inline constexpr int Credit = 33;            // all: amount, '|', colour code
inline constexpr int Message = 34;           // all: free text from the auction
// all: own purchases the purchase file did not take. Two lines: the reason, then the fallback
// file they go to if they are still unsaved when the program ends. An empty text: all saved.
inline constexpr int PurchasesNotSaved = 35;
// all: text after the purchase file's last line that was no purchase (a write cut short) was moved
// out of the file into the side file named here; sent once each time it happens.
inline constexpr int PurchaseCutSetAside = 36;
} // namespace NotifyCode

// States the communication module reports through ConnectionStateChanged.
namespace ConnectionState {
inline constexpr int LoginStarted = 0;
inline constexpr int ServerConnected = 1;
inline constexpr int ServerLoginSent = 2;
inline constexpr int ServerLoggedIn = 3;     // the engine is logged in
inline constexpr int ServerLoginRefused = 4; // refused or timed out; Info = result or server ID
inline constexpr int ServerLoggingOut = 5;
inline constexpr int ServerClosed = 6;       // the engine is logged out
inline constexpr int GatewayConnecting = 7;
inline constexpr int GatewayConnected = 8;
inline constexpr int GatewayLoginSent = 9;
inline constexpr int GatewayLoggedIn = 10;
inline constexpr int GatewayLoginRefused = 11;
inline constexpr int GatewayLoggingOut = 12;
inline constexpr int GatewayLost = 13;
inline constexpr int Reconnecting = 14;      // the engine is logged out
} // namespace ConnectionState

// Line quality classes, 1 best to 4 worst; at 4 the function keys stop buying.
namespace LineQuality {
inline constexpr int Good = 1;
inline constexpr int Average = 2;
inline constexpr int Bad = 3;
inline constexpr int Unusable = 4;
} // namespace LineQuality

// Language index, the order of the translation columns.
namespace LanguageIndex {
inline constexpr int Dutch = 1;
inline constexpr int English = 2;
inline constexpr int Portuguese = 3;
} // namespace LanguageIndex

class ICommLink;
class IClockListener;

// The engine's operations, in slot order 0..30, each with an empty body (false, an empty text or
// nothing) so that a partial implementation or a test double overrides only what it needs.
// Callers hold the engine through a plain, non-owning pointer to this class. aSender is the
// calling communication module's link; the engine does not use it.
class TCallbackInterfaceObject
{
public:
    TCallbackInterfaceObject() = default;
    TCallbackInterfaceObject(const TCallbackInterfaceObject&) = delete;
    TCallbackInterfaceObject& operator=(const TCallbackInterfaceObject&) = delete;
    virtual ~TCallbackInterfaceObject() = default;

    // Called by the user interface.
    virtual void ActivateClock(int /*aClockNr*/, IClockListener* /*aListener, may be null*/) {}
    virtual bool IsClockShown(int /*aClockNr*/) { return false; }
    virtual bool IsLoggedIn() { return false; }
    // aClockNr -2: every active clock; -1: the current clock; 0..20: that clock.
    virtual void RequestClockInfo(int /*aClockNr*/, IClockListener* /*aListener*/) {}
    virtual void AddListener(IClockListener* /*aListener*/) {}
    virtual void RemoveListener(IClockListener* /*aListener*/) {}
    virtual void GetDataFolder(QString& /*aFolder*/) {}
    virtual void Login(const QByteArray& /*aServerIP*/, const QByteArray& /*aLoginID*/,
                       const QByteArray& /*aPassword*/) {}
    // Slot 8 has no duty; it stays empty in every implementation.
    virtual void ReservedOperation() {}
    // The buyer number chosen on aListener's frame, for the clock it shows (null: the current clock).
    virtual void SetSubnumber(IClockListener* /*aListener*/, int /*aSubNr*/) {}
    // Leaves aValue unchanged for an unknown name.
    virtual void GetSetting(const QByteArray& /*aName*/, QVariant& /*aValue*/) {}
    virtual void SetLanguage(int /*aIndex*/) {}
    virtual void SubmitAmount(int /*aAmount*/) {}

    // Called by the communication module.
    virtual void AddCommLink(ICommLink* /*aLink*/) {}
    virtual void RemoveCommLink(ICommLink* /*aLink*/) {}
    virtual void ConnectionStateChanged(ICommLink* /*aSender*/, int /*aState*/, const QVariant& /*aInfo*/) {}
    virtual void LineQualityChanged(ICommLink* /*aSender*/, int /*aQuality*/) {}
    virtual void ClockStateChanged(ICommLink* /*aSender*/, int /*aClockNr*/, const QByteArray& /*aClusterID*/,
                                   const QByteArray& /*aAuctionName*/, const QByteArray& /*aShortName*/,
                                   bool /*aActive*/) {}
    virtual void SubnumberReceived(ICommLink* /*aSender*/, int /*aClockNr*/, const QByteArray& /*aBuyerID*/,
                                   int /*aSubNr*/, const QByteArray& /*aEndUser*/,
                                   const QByteArray& /*aBuyerName*/, bool /*aAllowed*/) {}
    virtual void ClockBuyerDataReceived(ICommLink* /*aSender*/, int /*aClockNr*/, const QByteArray& /*aBuyerID*/,
                                        int /*aRights*/) {}
    virtual void LotDataReceived(ICommLink* /*aSender*/, int /*aClockNr*/, const QByteArray& /*aLotRecord*/,
                                 const QByteArray& /*aNextLot1*/, const QByteArray& /*aNextLot2*/,
                                 const QByteArray& /*aNextLot3*/, const QByteArray& /*aNextLot4*/) {}
    virtual void StepTableReceived(int /*aClockNr*/, const QByteArray& /*aData*/) {}
    virtual void AmountRequested(int /*aClockNr*/, const QByteArray& /*aData*/) {}
    virtual void ClockStarted(int /*aClockNr*/, int /*aSpeed*/, const QByteArray& /*aCheckID*/) {}
    virtual void ClockStopped(int /*aClockNr*/, int /*aBuyerNr*/, int /*aPrice*/) {}
    virtual void ClockResult(int /*aClockNr*/, int /*aBuyerNr*/, int /*aPrice*/, const QByteArray& /*aBuyerType*/) {}
    virtual void BuyIntentionReceived(int /*aClockNr*/, int /*aPrice*/) {}
    virtual void TransactionReceived(int /*aClockNr*/, const QByteArray& /*aData*/) {}
    virtual void InvoiceInfoReceived(const QByteArray& /*aData*/) {}
    virtual void BalanceInfoReceived(const QByteArray& /*aData*/, bool /*aUseStored*/) {}
    virtual void MessageReceived(const QByteArray& /*aText*/) {}
};

// What the engine asks of the communication module. The engine keeps a list of links but only
// ever calls the first.
class ICommLink
{
public:
    virtual ~ICommLink() = default;

    virtual void AttachEngine(TCallbackInterfaceObject* aEngine) = 0;
    virtual void DetachEngine() = 0;
    virtual void Initialise(const QByteArray& aNetworkID, const QByteArray& aNetworkInterface,
                            int aApplicationVersion) = 0;
    virtual void CloseConnections() = 0;
    virtual void Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
                       bool aInternetBuyer, int aRetrySeconds) = 0;
    virtual void Logout(bool aKeepDisconnected) = 0;
    virtual void SelectClock(int aClockNr) = 0;
    virtual void SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition,
                                  int aBuyTimeMs, int aAmount, int aLotNumber) = 0;
    virtual void SendFloorReached() = 0;
    virtual void SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                            const QByteArray& aLoginID) = 0;
    // The gateway line's round trip as its heartbeats measure it, spikes left out; zero before the
    // first was answered (and from a link that does not measure).
    virtual std::chrono::nanoseconds GatewayRoundTrip() const { return {}; }
};

// What the engine tells every frame that shows engine data.
class IClockListener
{
public:
    virtual ~IClockListener() = default;

    virtual void ClearDisplay() = 0;
    virtual void AttachEngine(TCallbackInterfaceObject* aEngine) = 0;
    virtual void DetachEngine() = 0;
    virtual void Notify(int aCode, const QVariant& aValue) = 0;
    virtual void ShowClockInfo(const TClockInfo& aInfo) = 0;
    virtual void ClockStateChanged(int aClockNr, const QByteArray& aAuctionName, bool aActive) = 0;
    // The clock this listener shows; 0 for listeners that show none.
    virtual int GetClockNr() const = 0;
    virtual void RequestAmount(int aTimeoutMs, int aMaxAmount) = 0;
};
