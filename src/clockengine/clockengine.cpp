/*
 * Implements the clock engine. The constructor fills empty environment members with system
 * defaults, builds its parts in member declaration order, creates the transactions folder, and
 * reads the settings and the auction list. The destructor writes the settings back. Protocol
 * callbacks check the clock number first, then update the clock records, stop or settle the price
 * run and buy desk where needed, and finally notify listeners. A login-state change cascades into
 * the session, desk, clocks and purchase book in a fixed order. Own transactions are charged and
 * recorded through the purchase book, with event listeners told in between.
 */
#include "clockengine.h"

#include "atomicfile.h"
#include "datafolder.h"
#include "profilefile.h"
#include "purchasefile.h"
#include "windows1252.h"
#include "wirefields.h"

#include "orvohelper.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <charconv>
#include <utility>

namespace {

// Passed as the last argument of ICommLink::Login at each login.
constexpr int LoginRetrySeconds = 5;

// A QVariant holding a whole number or a text of one; nullopt when it holds neither.
std::optional<long long> VariantInteger(const QVariant& aValue)
{
    // Text types are parsed strictly after trimming: " 42 " gives 42, while "42x" gives nullopt
    // because from_chars stops before the end, and "+5" gives nullopt because from_chars takes no
    // plus sign. Every other type relies on QVariant's own conversion and its ok flag.
    switch (aValue.typeId()) {
    case QMetaType::QByteArray:
    case QMetaType::QString: {
        const QByteArray text = aValue.toByteArray().trimmed();
        long long value = 0;
        const auto [ptr, ec] = std::from_chars(text.constData(), text.constData() + text.size(), value);
        if (text.isEmpty() || ec != std::errc() || ptr != text.constData() + text.size())
            return std::nullopt;
        return value;
    }
    default: {
        bool ok = false;
        const long long value = aValue.toLongLong(&ok);
        return ok ? std::optional<long long>(value) : std::nullopt;
    }
    }
}

// The environment with the real thing in every member left empty.
TClockEngineEnvironment WithDefaults(TClockEngineEnvironment aEnvironment)
{
    // A member is replaced only when it is empty, so anything a test supplies stays in place.
    if (!aEnvironment.WallClock)
        aEnvironment.WallClock = std::make_shared<TSystemWallClock>();
    if (!aEnvironment.SteadyClock)
        aEnvironment.SteadyClock = std::make_shared<TSystemSteadyClock>();
    if (!aEnvironment.TimerFactory)
        aEnvironment.TimerFactory = MakeLumenClockTimer;
    if (!aEnvironment.ConfirmTimerFactory)
        aEnvironment.ConfirmTimerFactory = MakeLumenClockTimer;
    if (!aEnvironment.Pause)
        aEnvironment.Pause = [](std::chrono::milliseconds aTime) { QThread::msleep(static_cast<unsigned long>(aTime.count())); };
    if (!aEnvironment.StartProgram)
        aEnvironment.StartProgram = [](const QString& aProgram, const QStringList& aArguments) {
            return QProcess::startDetached(aProgram, aArguments);
        };
    return aEnvironment;
}

// "C:/data" becomes "C:/data/", and a folder already ending in '/' is returned unchanged, so file
// names can be appended directly.
QString EndingInSlash(QString aFolder)
{
    if (!aFolder.endsWith(QLatin1Char('/')))
        aFolder += QLatin1Char('/');
    return aFolder;
}

} // namespace

// Members are built in declaration order, not in the order listed here. mEnvironment comes first,
// so its defaulted clocks and factories exist when they are dereferenced for the parts. mBuyDesk
// receives a reference to mPriceRun before mPriceRun is built.
TClockEngine::TClockEngine(TClockEngineEnvironment aEnvironment)
    : mEnvironment(WithDefaults(std::move(aEnvironment)))
    , mDataFolder(EndingInSlash(mEnvironment.DataFolder.isEmpty() ? DataFolderPath() : mEnvironment.DataFolder))
    , mClocks(mListeners)
    , mBuyDesk(mSession, mClocks, mPriceRun, mListeners, *mEnvironment.SteadyClock, mEnvironment.ConfirmTimerFactory)
    , mPriceRun(mClocks, mListeners, mBuyDesk, *mEnvironment.SteadyClock, mEnvironment.TimerFactory,
                mEnvironment.CommandLine, mEnvironment.Pause)
    , mPurchaseBook(mSession, mListeners, mAuctionList, *mEnvironment.WallClock, mDataFolder,
                    mEnvironment.FallbackFolder)
{
    // Dates in files are written and read in the fixed "dd/MM/yyyy" form of the purchase file
    // helpers, so no process-wide date format needs setting here.
    CreateFolder(mDataFolder + QLatin1String(DataFile::TransactionsFolder));

    // The settings are read only after the folder exists. Each value is copied into the part or
    // member that owns it while the engine runs.
    mSettingsFile = std::make_unique<TSettingsFile>(mDataFolder);
    const TEngineSettings settings = mSettingsFile->Read();
    // Keys from the file pass through ValidAmountKeys, just like keys set later by SetAmountKeys.
    mBuyDesk.SetAmountKeys(ValidAmountKeys(settings.AmountKeys));
    mDailyAutoBuyBudget = settings.DailyAutoBuyBudget;
    mLanguage = settings.Language;
    mServerIP = settings.ServerIP;
    mInternetBuyer = settings.InternetBuyer;
    mSession.LoginID = settings.LoginID;
    // The lead is computed afresh on every call from whichever link the session currently returns,
    // so a link added later still counts. With no link the lead is zero.
    if (settings.CompensateLineDelay)
        mPriceRun.SetLeadSource([this] {
            const ICommLink* link = mSession.Link();
            return link ? link->GatewayRoundTrip() : std::chrono::nanoseconds{};
        });

    // mPurchaseBook was built holding a reference to mAuctionList, so the list read here is what
    // the book sees from now on.
    mAuctionList = TAuctionList::ReadFile(mDataFolder + QLatin1String(DataFile::AuctionList));
    for (const TAuctionList::TSkippedLine& line : mAuctionList.SkippedLines())
        qCWarning(lcClockEngine) << "Auction list line" << line.LineNumber << "not used:" << line.Text;
}

// The settings are written first, from the same members the constructor filled. The purchase book
// is closed before the price run and desk release their timers.
TClockEngine::~TClockEngine()
{
    // A destructor must not throw: a settings or purchase file that cannot be written is logged,
    // and the program still ends.
    try {
        // The field order here must match the TEngineSettings layout that Read returns in the
        // constructor.
        mSettingsFile->WriteAll({mBuyDesk.AmountKeys(), mLanguage, mServerIP, mInternetBuyer, mSession.LoginID,
                                 mDailyAutoBuyBudget});
    } catch (const EFileError& error) {
        qCWarning(lcClockEngine) << "Settings not saved:" << error.what();
    } catch (const EProfileError& error) {
        qCWarning(lcClockEngine) << "Settings not saved:" << error.what();
    }
    mPurchaseBook.Close();
    mPriceRun.ReleaseTimers();
    mBuyDesk.ReleaseTimers();
}

// ----------------------------------------------------------------------------------------------
// Listeners and links

void TClockEngine::AddListener(IClockListener* aListener)
{
    // When Add refuses the listener, it is neither attached nor told anything. An accepted
    // listener hears the current language at once.
    if (!mListeners.Add(aListener))
        return;
    aListener->AttachEngine(this);
    aListener->Notify(NotifyCode::Language, mLanguage);
}

void TClockEngine::RemoveListener(IClockListener* aListener)
{
    // The listener is detached while it is still registered, then removed.
    if (aListener == nullptr || !mListeners.Contains(aListener))
        return;
    aListener->DetachEngine();
    mListeners.Remove(aListener);
}

void TClockEngine::AddCommLink(ICommLink* aLink)
{
    // A link already in the list is ignored, so a second add does not attach it twice.
    if (aLink == nullptr || mSession.CommLinks.contains(aLink))
        return;
    mSession.CommLinks.append(aLink);
    aLink->AttachEngine(this);
}

void TClockEngine::RemoveCommLink(ICommLink* aLink)
{
    if (aLink == nullptr || !mSession.CommLinks.contains(aLink))
        return;
    aLink->DetachEngine();
    mSession.CommLinks.removeOne(aLink);
}

// ----------------------------------------------------------------------------------------------
// Login, connection and current clock

void TClockEngine::Login(const QByteArray& aServerIP, const QByteArray& aLoginID, const QByteArray& aPassword)
{
    // Without a link the call does nothing and reports nothing.
    ICommLink* link = mSession.Link();
    if (link == nullptr)
        return;
    // Initialise is called with the login ID, an empty byte array and 0 before every Login.
    link->Initialise(aLoginID, QByteArray(), 0);
    link->Login(ServerNetworkID, aServerIP, aPassword, mInternetBuyer, LoginRetrySeconds);
}

void TClockEngine::Logout()
{
    if (ICommLink* link = mSession.Link())
        link->Logout(true);
}

// The login state is updated before listeners hear the new connection state, so a listener
// reacting to it already sees IsLoggedIn's new value.
void TClockEngine::ConnectionStateChanged(ICommLink*, int aState, const QVariant& aInfo)
{
    qCDebug(lcClockEngine).noquote() << QString::number(aState) + QStringLiteral(" - ") + aInfo.toString();
    switch (aState) {
    case ConnectionState::ServerLoggedIn:
        SetLoggedIn(true);
        break;
    case ConnectionState::ServerLoginRefused:
    case ConnectionState::ServerClosed:
    case ConnectionState::Reconnecting:
        SetLoggedIn(false);
        break;
    default:
        break;
    }
    mListeners.NotifyAll(NotifyCode::ConnectionState, aState);
    if (aState == ConnectionState::ServerLoginRefused) {
        // On a time-out the info is the server's ID, not a result: nothing to report then.
        if (const std::optional<long long> result = VariantInteger(aInfo))
            mListeners.NotifyAll(NotifyCode::LoginResult, static_cast<int>(*result & 0xFF));
    }
}

// On login the desk is taken for the login ID before anyone hears LoggedIn. On logout the clocks
// are reset and every desk is settled before the current clock drops to 0. The purchase book is
// told last in both cases. This also runs when a refusal, close or reconnect arrives while already
// logged out.
void TClockEngine::SetLoggedIn(bool aLoggedIn)
{
    mSession.LoggedIn = aLoggedIn;
    if (aLoggedIn)
        mBuyDesk.TakeDeskFor(mSession.LoginID);
    mListeners.NotifyAll(NotifyCode::LoggedIn, aLoggedIn);
    if (aLoggedIn) {
        mPurchaseBook.LoggedIn();
    } else {
        mClocks.Reset();
        mBuyDesk.SettleAll();
        SetCurrentClock(0);
        mPurchaseBook.LoggedOut();
    }
}

void TClockEngine::LineQualityChanged(ICommLink*, int aQuality)
{
    qCDebug(lcClockEngine).noquote() << QStringLiteral("LineQuality") + QString::number(aQuality);
    mListeners.NotifyAll(NotifyCode::LineQuality, aQuality);
    // Hotkeys are disabled only at LineQuality::Unusable; every other quality enables them.
    mSession.HotkeysEnabled = aQuality != LineQuality::Unusable;
}

void TClockEngine::SetCurrentClock(int aClockNr)
{
    // Unlike ActivateClock, this also accepts 0, which logout uses to leave no current clock.
    // Listeners hear the number and its auction name, then the link selects the clock.
    if (aClockNr < 0 || aClockNr > MaxClockNr)
        return;
    mSession.CurrentClock = aClockNr;
    mListeners.NotifyAll(NotifyCode::CurrentClock, aClockNr);
    mListeners.NotifyAll(NotifyCode::CurrentAuctionName, mClocks[aClockNr].AuctionName.Text());
    if (ICommLink* link = mSession.Link())
        link->SelectClock(aClockNr);
}

void TClockEngine::ActivateClock(int aClockNr, IClockListener* aListener)
{
    if (!IsClockNr(aClockNr))
        return;
    SetCurrentClock(aClockNr);
    if (aListener != nullptr)
        aListener->ShowClockInfo(mClocks[mSession.CurrentClock]);
}

void TClockEngine::RequestClockInfo(int aClockNr, IClockListener* aListener)
{
    if (aListener == nullptr)
        return;
    // -2 lists each active clock through ClockStateChanged, -1 shows the current clock, and
    // 0..MaxClockNr shows that clock. Any other number is ignored.
    if (aClockNr == -2) {
        for (int nr = 1; nr <= MaxClockNr; ++nr) {
            if (mClocks[nr].Active)
                aListener->ClockStateChanged(nr, mClocks[nr].AuctionName, true);
        }
    } else if (aClockNr == -1) {
        aListener->ShowClockInfo(mClocks[mSession.CurrentClock]);
    } else if (aClockNr >= 0 && aClockNr <= MaxClockNr) {
        aListener->ShowClockInfo(mClocks[aClockNr]);
    }
}

// ----------------------------------------------------------------------------------------------
// Clocks, lots and the run

void TClockEngine::ClockStateChanged(ICommLink*, int aClockNr, const QByteArray& aClusterID,
                                     const QByteArray& aAuctionName, const QByteArray& aShortName, bool aActive)
{
    // A clock going inactive has its run stopped, its desk settled and its lot cleared before
    // listeners hear of it, so they see the emptied record.
    if (!IsClockNr(aClockNr))
        return;
    mClocks.SetState(aClockNr, aClusterID, aAuctionName, aShortName, aActive);
    if (!aActive) {
        mPriceRun.Stop(aClockNr);
        mBuyDesk.Settle(aClockNr);
        mClocks.ApplyLot(aClockNr, QByteArray(), {});
    }
    const TClockInfo& clock = mClocks[aClockNr];
    mListeners.ForEach([&](IClockListener& aListener) {
        aListener.ClockStateChanged(aClockNr, clock.AuctionName, clock.Active);
    });
}

void TClockEngine::ClockBuyerDataReceived(ICommLink*, int aClockNr, const QByteArray& aBuyerID, int)
{
    if (IsClockNr(aClockNr))
        mClocks[aClockNr].BuyerID = aBuyerID;
}

void TClockEngine::SubnumberReceived(ICommLink*, int aClockNr, const QByteArray& aBuyerID, int,
                                     const QByteArray& aEndUser, const QByteArray&, bool aAllowed)
{
    if (IsClockNr(aClockNr))
        mClocks.AddSubnumber(aClockNr, aBuyerID, aEndUser, aAllowed);
}

void TClockEngine::LotDataReceived(ICommLink*, int aClockNr, const QByteArray& aLotRecord, const QByteArray& aNextLot1,
                                   const QByteArray& aNextLot2, const QByteArray& aNextLot3, const QByteArray& aNextLot4)
{
    if (IsClockNr(aClockNr))
        mClocks.ApplyLot(aClockNr, aLotRecord, {aNextLot1, aNextLot2, aNextLot3, aNextLot4});
}

void TClockEngine::ClockStarted(int aClockNr, int, const QByteArray& aCheckID)
{
    if (!IsClockNr(aClockNr))
        return;
    // The desk learns of the start before the price run begins, and event listeners hear it last.
    // The speed argument is not used.
    mBuyDesk.ClockStarted(aClockNr);
    mPriceRun.Start(aClockNr, aCheckID);
    const TClockInfo& clock = mClocks[aClockNr];
    mListeners.ForEachEventListener([&](IClockEventListener& aListener) { aListener.ClockStarted(clock); });
}

void TClockEngine::BuyIntentionReceived(int aClockNr, int aPrice)
{
    if (IsClockNr(aClockNr))
        mPriceRun.RaiseIntention(aClockNr, aPrice);
}

void TClockEngine::ClockStopped(int aClockNr, int aBuyerNr, int aPrice)
{
    if (!IsClockNr(aClockNr))
        return;
    // The run stops before the desk is told, then the result goes to listeners with an empty buyer
    // type.
    mPriceRun.Stop(aClockNr);
    mBuyDesk.ClockStopped(aClockNr);
    ClockResult(aClockNr, aBuyerNr, aPrice, QByteArray());
}

void TClockEngine::ClockResult(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType)
{
    if (!IsClockNr(aClockNr))
        return;
    // Only listeners whose frame shows this clock are told.
    mListeners.ForEach([&](IClockListener& aListener) {
        if (aListener.GetClockNr() != aClockNr)
            return;
        aListener.Notify(NotifyCode::Price, aPrice);
        aListener.Notify(NotifyCode::BuyerNumber, aBuyerNr);
        aListener.Notify(NotifyCode::BuyerType, aBuyerType);
    });
}

// ----------------------------------------------------------------------------------------------
// Sales, purchases and credit

TSaleRecord TClockEngine::SaleRecord(int aClockNr, const QList<QByteArray>& aFields, bool aOwn) const
{
    // For a number outside the valid clock range, the lot details come from clock 0, but ClockNr
    // keeps the number given. Fields 3 and 5 are not used here.
    const TClockInfo& clock = Clock(IsClockNr(aClockNr) ? aClockNr : 0);
    TSaleRecord sale;
    sale.Time = mEnvironment.WallClock->Now();
    sale.ClockNr = aClockNr;
    sale.AuctionName = clock.AuctionName;
    sale.AuctionShortName = clock.ShortName;
    sale.CheckID = clock.LotCheckID;
    sale.LotNumber = clock.LotNumber;
    sale.Vessel = TrimBlanks(clock.Vessel);
    sale.Species = TrimBlanks(clock.Species);
    sale.Size = TrimBlanks(clock.Size);
    sale.Quality = TrimBlanks(clock.Quality);
    sale.Presentation = TrimBlanks(clock.Presentation);
    sale.Reference = aFields[0];
    sale.BuyerNr = aFields[1];
    sale.Price = FieldToInt(aFields[2]);
    sale.Boxes = FieldToInt(aFields[4]);
    sale.WeightTenths = FieldToInt64(aFields[6]);
    sale.Own = aOwn;
    return sale;
}

void TClockEngine::TransactionReceived(int aClockNr, const QByteArray& aData)
{
    // Field 5 is the buying login ID; it decides whether the purchase is own.
    const QList<QByteArray> fields = Fields(aData, 7);
    // The purchase time is taken once, before any charging or notifying, and is used for the
    // record written at the end.
    const QByteArray time = FormatPurchaseTime(mEnvironment.WallClock->Now());
    const bool own = mSession.IsOwnLoginID(fields[5]);
    // An own purchase is charged before listeners or the desk hear of the sale.
    if (own)
        mPurchaseBook.ChargeOwnPurchase(aClockNr, fields, aData);
    // A clock outside 1..20 has no listeners; its purchase is still recorded below.
    if (IsClockNr(aClockNr)) {
        mBuyDesk.SaleSeen(aClockNr, own);
        mListeners.ForEach([&](IClockListener& aListener) {
            if (aListener.GetClockNr() != aClockNr)
                return;
            aListener.Notify(NotifyCode::BoxesBought, fields[4]);
            aListener.Notify(NotifyCode::Price, fields[2]);
            aListener.Notify(NotifyCode::BuyerNumber, fields[1]);
        });
    }
    // The sale record is built only when an event listener will read it or an own purchase needs
    // recording.
    if (!mListeners.HasEventListeners() && !own)
        return;
    const TSaleRecord sale = SaleRecord(aClockNr, fields, own);
    mListeners.ForEachEventListener([&](IClockEventListener& aListener) { aListener.SaleSeen(sale); });
    if (own)
        mPurchaseBook.RecordOwnPurchase(aClockNr, Clock(IsClockNr(aClockNr) ? aClockNr : 0), fields, time, sale);
}

// ----------------------------------------------------------------------------------------------
// Settings and small operations

void TClockEngine::SetDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget)
{
    // The file is written before the member is set, so when the write throws, the budget in force
    // stays unchanged.
    mSettingsFile->WriteDailyAutoBuyBudget(aBudget);
    mDailyAutoBuyBudget = aBudget;
}

void TClockEngine::GetSetting(const QByteArray& aName, QVariant& aValue)
{
    // An unknown name leaves aValue untouched.
    if (aName == "LANGUAGE")
        aValue = mLanguage;
    else if (aName == "MARRIP")
        aValue = mServerIP;
    else if (aName == "INTERNETBUYER")
        aValue = mInternetBuyer;
    else if (aName == "LOGINID")
        aValue = mSession.LoginID;
}

void TClockEngine::SetLanguage(int aIndex)
{
    // Only the value in force changes; KeepLanguage also writes it to the file.
    mLanguage = aIndex;
    mListeners.NotifyAll(NotifyCode::Language, aIndex);
}

void TClockEngine::MessageReceived(const QByteArray& aText)
{
    mListeners.NotifyAll(NotifyCode::Message, aText);
}

void TClockEngine::PageUp()
{
    // Does nothing while there is no current clock (0); otherwise only that clock's listeners are
    // told.
    if (mSession.CurrentClock > 0)
        mListeners.NotifyClock(mSession.CurrentClock, NotifyCode::PageUp, QByteArray());
}

void TClockEngine::PageDown()
{
    if (mSession.CurrentClock > 0)
        mListeners.NotifyClock(mSession.CurrentClock, NotifyCode::PageDown, QByteArray());
}

void TClockEngine::SetAmountKeys(const TAmountKeys& aKeys)
{
    mBuyDesk.SetAmountKeys(ValidAmountKeys(aKeys));
    // The keys as the desk holds them after validation are written, not aKeys as given.
    mSettingsFile->WriteAmountKeys(mBuyDesk.AmountKeys());
}

void TClockEngine::KeepLanguage(int aIndex)
{
    SetLanguage(aIndex);
    // The language is already in force for every listener before the write, so a failed write
    // leaves it applied.
    mSettingsFile->WriteLanguage(aIndex);
}

void TClockEngine::StartWebcam(int aClockNr)
{
    // Clock 0 is accepted here too; its auction name is whatever clock 0's record holds.
    if (aClockNr < 0 || aClockNr > MaxClockNr)
        return;
    const QString programFolder =
        mEnvironment.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : mEnvironment.ProgramFolder;
    const QString program = programFolder + QLatin1Char('/') + QLatin1String(WebcamProgramName);
    // An argument list, no shell: the hall's name comes from the server and stays one argument.
    const QStringList arguments = {QString::number(aClockNr), QString::number(mLanguage),
                                   FromWindows1252(mClocks[aClockNr].AuctionName)};
    // A failed start is only logged; the caller is not told.
    if (!mEnvironment.StartProgram(program, arguments))
        qCWarning(lcClockEngine) << "Webcam viewer did not start:" << program << arguments;
}
