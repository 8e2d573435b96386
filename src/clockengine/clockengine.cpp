#include "clockengine.h"

#include "orvoutil.h"
#include "orvohelper.h"

#include "atomicfile.h"
#include "creditrules.h"
#include "datafolder.h"
#include "delimitedtext.h"
#include "profilefile.h"
#include "purchasefile.h"
#include "purchasescan.h"
#include "windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace {

constexpr int DefaultTickDelayMs = 200;
constexpr int DefaultAmountTimeoutMs = 5000;
constexpr int LoginRetrySeconds = 5;
constexpr std::chrono::milliseconds DefaultPurchaseRetryInterval{5000};
// The round trip assumed for a typed amount before any was measured on its clock.
constexpr int DefaultRoundTripMs = 200;
// The most steps a price run catches up with at once after an unanswered buy.
constexpr std::int64_t MaxCatchUpSteps = 1'000'000;

// The delay switches of the command line, tested in this order and added up. "DELAY2000" also
// contains "DELAY200", so it pauses 2200 ms.
struct TDelaySwitch
{
    const char* Name;
    int Milliseconds;
};
constexpr std::array<TDelaySwitch, 4> DelaySwitches = {{
    {"DELAY200", 200}, {"DELAY500", 500}, {"DELAY1000", 1000}, {"DELAY2000", 2000},
}};

// A plain decimal integer of 32 bits with an optional minus; nullopt for anything else.
std::optional<std::int32_t> DecimalValue(const QByteArray& aText)
{
    const std::int32_t value = FieldToInt(aText);
    if (value == 0 && aText != "0" && aText != "-0")
        return std::nullopt;
    return value;
}

// The fields of a '|'-separated text; fields that are not there read as empty.
QList<QByteArray> Fields(const QByteArray& aText, int aCount, char aSeparator = '|')
{
    QList<QByteArray> fields = aText.split(aSeparator);
    fields.resize(std::max<qsizetype>(fields.size(), aCount));
    return fields;
}

// Blanks and control characters off both ends, as the purchase line has always been trimmed.
QByteArray TrimBlanks(const QByteArray& aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
    while (first < last && static_cast<unsigned char>(aText[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(aText[last - 1]) <= 32)
        --last;
    return aText.mid(first, last - first);
}

// A server text placed into a purchase line: ';' and '|' would shift the line's fields, a line
// break would split the purchase in two, in the file and in the purchases list, and other
// control bytes (NUL, ESC, DEL...) do not belong in a text file.
QByteArray LineSafe(const QByteArray& aText)
{
    QByteArray text = aText;
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == '|' || byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    return text;
}

// A QVariant holding a whole number or a text of one; nullopt when it holds neither.
std::optional<long long> VariantInteger(const QVariant& aValue)
{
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

std::int32_t Clamped(std::int64_t aValue)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

const TClockInfo EmptyClock{};

} // namespace

TClockEngine::TClockEngine(TClockEngineEnvironment aEnvironment)
    : mEnvironment(std::move(aEnvironment))
{
    if (!mEnvironment.WallClock)
        mEnvironment.WallClock = std::make_shared<TSystemWallClock>();
    if (!mEnvironment.SteadyClock)
        mEnvironment.SteadyClock = std::make_shared<TSystemSteadyClock>();
    if (!mEnvironment.TimerFactory)
        mEnvironment.TimerFactory = MakeLumenClockTimer;
    if (!mEnvironment.ConfirmTimerFactory)
        mEnvironment.ConfirmTimerFactory = MakeLumenClockTimer;
    if (!mEnvironment.Pause)
        mEnvironment.Pause = [](std::chrono::milliseconds aTime) { QThread::msleep(static_cast<unsigned long>(aTime.count())); };
    if (!mEnvironment.StartProgram)
        mEnvironment.StartProgram = [](const QString& aProgram, const QStringList& aArguments) {
            return QProcess::startDetached(aProgram, aArguments);
        };

    // Dates in files are written and read in the fixed "dd/MM/yyyy" form of the purchase file
    // helpers, so no process-wide date format needs setting here.
    mHotkeysEnabled = true;
    mLoggedIn = false;

    mThreadContext = std::make_unique<QObject>();
    mRetryTimer = std::make_unique<QTimer>();
    mRetryTimer->setSingleShot(true);
    mRetryTimer->setInterval(DefaultPurchaseRetryInterval);
    mRetryTimer->callOnTimeout([this] { RetryUnsavedPurchases(); });

    mDataFolder = mEnvironment.DataFolder.isEmpty() ? DataFolderPath() : mEnvironment.DataFolder;
    if (!mDataFolder.endsWith(QLatin1Char('/')))
        mDataFolder += QLatin1Char('/');
    CreateFolder(mDataFolder + QLatin1String(DataFile::TransactionsFolder));

    mSettingsFile = std::make_unique<TSettingsFile>(mDataFolder);
    const TEngineSettings settings = mSettingsFile->Read();
    mAmountKeys = ValidAmountKeys(settings.AmountKeys);
    mDailyAutoBuyBudget = settings.DailyAutoBuyBudget;
    mLanguage = settings.Language;
    mServerIP = settings.ServerIP;
    mInternetBuyer = settings.InternetBuyer;
    mLoginID = settings.LoginID;

    ResetClocks();
    for (int nr = 1; nr <= MaxClockNr; ++nr)
        mClocks[nr].StepTable.fill(TStepRow{});

    for (int nr = 0; nr <= MaxClockNr; ++nr) {
        mClockTimers[nr] = mEnvironment.TimerFactory(nr);
        mClockTimers[nr]->SetOnTimer([this, nr] { PriceTick(nr); });
        mConfirmTimers[nr] = mEnvironment.ConfirmTimerFactory(nr);
        mConfirmTimers[nr]->SetOnTimer([this, nr] { ConfirmTimedOut(nr); });
    }

    mAuctionList = TAuctionList::ReadFile(mDataFolder + QLatin1String(DataFile::AuctionList));
    for (const TAuctionList::TSkippedLine& line : mAuctionList.SkippedLines())
        qCWarning(lcClockEngine) << "Auction list line" << line.LineNumber << "not used:" << line.Text;
}

TClockEngine::~TClockEngine()
{
    // A destructor must not throw: a settings or purchase file that cannot be written is logged,
    // and the program still ends.
    try {
        mSettingsFile->WriteAll({mAmountKeys, mLanguage, mServerIP, mInternetBuyer, mLoginID, mDailyAutoBuyBudget});
    } catch (const EFileError& error) {
        qCWarning(lcClockEngine) << "Settings not saved:" << error.what();
    } catch (const EProfileError& error) {
        qCWarning(lcClockEngine) << "Settings not saved:" << error.what();
    }
    // The login's background work ends with the engine: a clean-up stops before its rename, or
    // has renamed already with every line appended until then.
    mScan.reset();
    mRetryTimer->stop();
    WriteFallbackFiles();
    for (auto* timers : {&mClockTimers, &mConfirmTimers}) {
        for (std::unique_ptr<IClockTimer>& timer : *timers) {
            timer->SetOnTimer(nullptr);
            timer->SetEnabled(false);
            timer.reset();
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Listeners and links

template <typename TCall> void TClockEngine::ForEachListener(TCall aCall)
{
    const QList<IClockListener*> listeners = mListeners;
    for (IClockListener* listener : listeners) {
        if (mListeners.contains(listener))
            aCall(*listener);
    }
}

void TClockEngine::NotifyAll(int aCode, const QVariant& aValue)
{
    ForEachListener([&](IClockListener& aListener) { aListener.Notify(aCode, aValue); });
}

void TClockEngine::NotifyClock(int aClockNr, int aCode, const QVariant& aValue)
{
    ForEachListener([&](IClockListener& aListener) {
        if (aListener.GetClockNr() == aClockNr)
            aListener.Notify(aCode, aValue);
    });
}

void TClockEngine::AddListener(IClockListener* aListener)
{
    if (aListener == nullptr || mListeners.contains(aListener))
        return;
    mListeners.append(aListener);
    aListener->AttachEngine(this);
    aListener->Notify(NotifyCode::Language, mLanguage);
}

void TClockEngine::RemoveListener(IClockListener* aListener)
{
    if (aListener == nullptr || !mListeners.contains(aListener))
        return;
    aListener->DetachEngine();
    mListeners.removeOne(aListener);
}

void TClockEngine::AddEventListener(IClockEventListener* aListener)
{
    if (aListener != nullptr && !mEventListeners.contains(aListener))
        mEventListeners.append(aListener);
}

void TClockEngine::RemoveEventListener(IClockEventListener* aListener)
{
    mEventListeners.removeOne(aListener);
}

template <typename TCall> void TClockEngine::ForEachEventListener(TCall aCall)
{
    const QList<IClockEventListener*> listeners = mEventListeners;
    for (IClockEventListener* listener : listeners) {
        if (mEventListeners.contains(listener))
            aCall(*listener);
    }
}

void TClockEngine::AddCommLink(ICommLink* aLink)
{
    if (aLink == nullptr || mCommLinks.contains(aLink))
        return;
    mCommLinks.append(aLink);
    aLink->AttachEngine(this);
}

void TClockEngine::RemoveCommLink(ICommLink* aLink)
{
    if (aLink == nullptr || !mCommLinks.contains(aLink))
        return;
    aLink->DetachEngine();
    mCommLinks.removeOne(aLink);
}

bool TClockEngine::IsOwnLoginID(const QByteArray& aLoginID) const
{
    // An empty identity is nobody's: without a login ID no purchase or amount request is ours.
    if (mLoginID.isEmpty())
        return false;
    return FromWindows1252(aLoginID).compare(FromWindows1252(mLoginID), Qt::CaseInsensitive) == 0;
}

// ----------------------------------------------------------------------------------------------
// Login, connection and current clock

void TClockEngine::Login(const QByteArray& aServerIP, const QByteArray& aLoginID, const QByteArray& aPassword)
{
    ICommLink* link = Link();
    if (link == nullptr)
        return;
    link->Initialise(aLoginID, QByteArray(), 0);
    link->Login(ServerNetworkID, aServerIP, aPassword, mInternetBuyer, LoginRetrySeconds);
}

void TClockEngine::Logout()
{
    if (ICommLink* link = Link())
        link->Logout(true);
}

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
    NotifyAll(NotifyCode::ConnectionState, aState);
    if (aState == ConnectionState::ServerLoginRefused) {
        // On a time-out the info is the server's ID, not a result: nothing to report then.
        if (const std::optional<long long> result = VariantInteger(aInfo))
            NotifyAll(NotifyCode::LoginResult, static_cast<int>(*result & 0xFF));
    }
}

void TClockEngine::SetLoggedIn(bool aLoggedIn)
{
    mLoggedIn = aLoggedIn;
    if (aLoggedIn && mLoginID != mDeskLoginID) {
        // The frames keep their clocks and buyer numbers across a reconnect of the same buyer
        // only: another identity's numbers would buy for the wrong customer.
        if (!mDeskLoginID.isEmpty())
            NotifyAll(NotifyCode::DeskReset, QByteArray());
        mChosenSubnumbers.fill(0);
        mDeskLoginID = mLoginID;
    }
    NotifyAll(NotifyCode::LoggedIn, aLoggedIn);
    if (aLoggedIn) {
        // The clean-up and the credit's reading of the file run beside the login, not in its way.
        StartPurchaseScan(true);
        if (!mUnsavedPurchases.isEmpty())
            SaveUnsavedPurchases();
    } else {
        ResetClocks();
        for (int nr = 1; nr <= MaxClockNr; ++nr)
            SettleBuy(nr);
        SetCurrentClock(0);
        // The next login's credit is the auction's to report again.
        mCreditKnown = false;
    }
}

void TClockEngine::StartPurchaseScan(bool aCleanUp)
{
    if (mScan && mScan->LoginID() == mLoginID)
        return;
    mScan.reset(); // another login's: stopped before its rename
    try {
        TPurchaseFile file(mDataFolder, mLoginID);
        if (aCleanUp)
            file.CreateFolder();
        const qint64 scanEnd = file.WholeLinesEnd();
        // Whatever is not in the file up to scanEnd is counted beside the scan's ledger.
        mLedgerSinceScan = TPurchaseLedger();
        for (const QByteArray& line : mUnsavedPurchases.value(mLoginID))
            mLedgerSinceScan.AddLine(line);
        std::optional<QDateTime> cleanUpNow;
        if (aCleanUp)
            cleanUpNow = mEnvironment.WallClock->Now();
        QObject* context = mThreadContext.get();
        mScan = std::make_unique<TPurchaseFileScan>(std::move(file), mLoginID, scanEnd, cleanUpNow, [this, context] {
            QMetaObject::invokeMethod(context, [this] { TakePurchaseScan(); }, Qt::QueuedConnection);
        });
    } catch (const EInvalidLoginID&) {
        // No login identity, no purchase file: nothing but the unsaved purchases counts.
        mLedger = TPurchaseLedger();
        for (const QByteArray& line : mUnsavedPurchases.value(mLoginID))
            mLedger->AddLine(line);
        mLedgerLogin = mLoginID;
        mLedgerError.clear();
    } catch (const EFileError& error) {
        qCWarning(lcClockEngine) << "Purchase file not read at login:" << error.what();
        mLedger.reset();
        mLedgerLogin = mLoginID;
        mLedgerError = QString::fromStdString(error.what());
    }
}

void TClockEngine::TakePurchaseScan()
{
    if (!mScan || !mScan->Finished())
        return; // taken already, or replaced by a newer one whose call is still to come
    const QByteArray loginID = mScan->LoginID();
    TPurchaseScanResult result = mScan->TakeResult();
    mScan.reset();

    const TCleanUpResult& cleanUp = result.CleanUp;
    if (result.CleanedUp && (cleanUp.Dropped > 0 || cleanUp.Unreadable > 0))
        qCInfo(lcClockEngine) << "Purchase file cleaned:" << cleanUp.Dropped << "old purchases dropped," << cleanUp.Kept
                              << "kept," << cleanUp.Unreadable << "with unreadable dates";
    if (!result.Error.isEmpty())
        qCWarning(lcClockEngine).noquote() << "Purchase file not cleaned or read:" << result.Error;
    // A failed rewrite leaves the file whole, so the lines read still count; a file that could
    // not be read leaves no credit to show.
    if (!result.LedgerComplete) {
        mLedger.reset();
        mLedgerError = result.Error.isEmpty() ? QStringLiteral("the purchase file was not read to its end") : result.Error;
    } else {
        mLedger = std::move(result.Ledger);
        mLedger->Append(mLedgerSinceScan);
        mLedgerError.clear();
    }
    mLedgerLogin = loginID;
    mLedgerSinceScan = TPurchaseLedger();

    if (mCreditWaiting) {
        if (loginID == mLoginID)
            ShowCredit();
        else
            StartPurchaseScan(false);
    }
}

void TClockEngine::FinishPurchaseFileWork()
{
    if (!mScan)
        return;
    mScan->Wait();
    TakePurchaseScan();
}

void TClockEngine::LineQualityChanged(ICommLink*, int aQuality)
{
    qCDebug(lcClockEngine).noquote() << QStringLiteral("LineQuality") + QString::number(aQuality);
    NotifyAll(NotifyCode::LineQuality, aQuality);
    mHotkeysEnabled = aQuality != LineQuality::Unusable;
}

void TClockEngine::SetCurrentClock(int aClockNr)
{
    if (aClockNr < 0 || aClockNr > MaxClockNr)
        return;
    mCurrentClock = aClockNr;
    NotifyAll(NotifyCode::CurrentClock, aClockNr);
    NotifyAll(NotifyCode::CurrentAuctionName, mClocks[aClockNr].AuctionName.Text());
    if (ICommLink* link = Link())
        link->SelectClock(aClockNr);
}

void TClockEngine::ActivateClock(int aClockNr, IClockListener* aListener)
{
    if (!IsClockNr(aClockNr))
        return;
    SetCurrentClock(aClockNr);
    if (aListener != nullptr)
        aListener->ShowClockInfo(mClocks[mCurrentClock]);
}

bool TClockEngine::IsClockShown(int aClockNr)
{
    return std::any_of(mListeners.cbegin(), mListeners.cend(),
                       [aClockNr](const IClockListener* aListener) { return aListener->GetClockNr() == aClockNr; });
}

void TClockEngine::RequestClockInfo(int aClockNr, IClockListener* aListener)
{
    if (aListener == nullptr)
        return;
    if (aClockNr == -2) {
        for (int nr = 1; nr <= MaxClockNr; ++nr) {
            if (mClocks[nr].Active)
                aListener->ClockStateChanged(nr, mClocks[nr].AuctionName, true);
        }
    } else if (aClockNr == -1) {
        aListener->ShowClockInfo(mClocks[mCurrentClock]);
    } else if (aClockNr >= 0 && aClockNr <= MaxClockNr) {
        aListener->ShowClockInfo(mClocks[aClockNr]);
    }
}

const TClockInfo& TClockEngine::Clock(int aClockNr) const
{
    return aClockNr >= 0 && aClockNr <= MaxClockNr ? mClocks[aClockNr] : EmptyClock;
}

// ----------------------------------------------------------------------------------------------
// Clocks, buyer data and lots

void TClockEngine::ResetClocks()
{
    // Only what the display shows: a price run in progress keeps its prices, check ID, step
    // table and buy lock, and its timer keeps running.
    for (int nr = 0; nr <= MaxClockNr; ++nr) {
        TClockInfo& clock = mClocks[nr];
        clock.ClockNr = nr;
        clock.ClusterID.Clear();
        clock.ShortName.Clear();
        clock.AuctionName.Clear();
        clock.Active = false;
        clock.BuyerID.Clear();
        clock.Subnumbers.Clear();
        clock.LotNumber = 0;
        clock.BoxesToSell = 0;
        clock.Weight = 0.0;
        clock.WeightTotal = 0.0;
        clock.Vessel.Clear();
        clock.Species.Clear();
        clock.Size.Clear();
        clock.Quality.Clear();
        clock.Presentation.Clear();
        for (TShortText<100>& nextLot : clock.NextLots)
            nextLot.Clear();
    }
}

void TClockEngine::ClockStateChanged(ICommLink*, int aClockNr, const QByteArray& aClusterID,
                                     const QByteArray& aAuctionName, const QByteArray& aShortName, bool aActive)
{
    if (!IsClockNr(aClockNr))
        return;
    TClockInfo& clock = mClocks[aClockNr];
    clock.ClusterID = aClusterID;
    clock.AuctionName = aAuctionName;
    clock.ShortName = aShortName;
    clock.Active = aActive;
    if (!aActive) {
        mClockTimers[aClockNr]->SetEnabled(false);
        SettleBuy(aClockNr);
        ApplyLot(aClockNr, QByteArray(), {});
    }
    ForEachListener([&](IClockListener& aListener) {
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
    if (!IsClockNr(aClockNr))
        return;
    TClockInfo& clock = mClocks[aClockNr];
    QList<QByteArray> subnumbers = ReadDelimitedText(clock.Subnumbers);
    if (aAllowed) {
        subnumbers.append(aEndUser);
    } else {
        // A refused sub-buyer stays in the list, bracketed, so the buyer sees why it is missing.
        const QString endUser = FromWindows1252(aEndUser);
        const auto found = std::find_if(subnumbers.begin(), subnumbers.end(), [&endUser](const QByteArray& aEntry) {
            return FromWindows1252(aEntry).compare(endUser, Qt::CaseInsensitive) == 0;
        });
        if (found != subnumbers.end())
            subnumbers.erase(found);
        subnumbers.append('(' + aEndUser + ')');
    }
    clock.Subnumbers = WriteDelimitedText(subnumbers);
    NotifyClock(aClockNr, NotifyCode::Subnumbers, aBuyerID + '|' + clock.Subnumbers.Text());
}

void TClockEngine::LotDataReceived(ICommLink*, int aClockNr, const QByteArray& aLotRecord, const QByteArray& aNextLot1,
                                   const QByteArray& aNextLot2, const QByteArray& aNextLot3, const QByteArray& aNextLot4)
{
    if (IsClockNr(aClockNr))
        ApplyLot(aClockNr, aLotRecord, {aNextLot1, aNextLot2, aNextLot3, aNextLot4});
}

void TClockEngine::ApplyLot(int aClockNr, const QByteArray& aLotRecord,
                            const std::array<QByteArray, NextLotCount>& aNextLots)
{
    const QList<QByteArray> fields = Fields(aLotRecord, 12);
    TClockInfo& clock = mClocks[aClockNr];
    clock.LotCheckID = fields[0];
    clock.LotNumber = FieldToInt(fields[1]);
    clock.StartPrice = FieldToInt(fields[2]);
    clock.BoxesToSell = FieldToInt(fields[3]);
    clock.Size = fields[4];
    clock.Quality = fields[5];
    clock.Presentation = fields[6];
    clock.Species = fields[7];
    clock.Vessel = fields[8];
    clock.MinimumPrice = FieldToInt(fields[9]);
    clock.Weight = FieldToInt(fields[10]) / 10.0;
    clock.WeightTotal = FieldToInt(fields[11]) / 10.0;
    for (int i = 0; i < NextLotCount; ++i)
        clock.NextLots[i] = aNextLots[i];
    // A run in progress goes on from the new start price.
    clock.CurrentPrice = clock.StartPrice;
    ForEachListener([&](IClockListener& aListener) {
        if (aListener.GetClockNr() == aClockNr)
            aListener.ShowClockInfo(clock);
    });
    if (!aLotRecord.isEmpty())
        ForEachEventListener([&](IClockEventListener& aListener) { aListener.LotAnnounced(clock); });
}

// ----------------------------------------------------------------------------------------------
// Step table and the local price run

void TClockEngine::StepTableReceived(int aClockNr, const QByteArray& aData)
{
    QByteArray rest = aData;
    QByteArray delayText;
    Getitem(rest, "|", delayText);
    const int delay = DecimalValue(delayText).value_or(DefaultTickDelayMs);
    if (!rest.contains('|'))
        rest.prepend("0|");
    if (!IsClockNr(aClockNr))
        return;
    TClockInfo& clock = mClocks[aClockNr];
    // A delay of 0 or less would freeze the price on screen: it counts as the default.
    clock.TickDelayMs = delay > 0 ? delay : DefaultTickDelayMs;
    for (int row = 0; row < StepTableRows && !rest.isEmpty(); ++row) {
        QByteArray item;
        Getitem(rest, ";", item);
        const QList<QByteArray> values = Fields(item, 2);
        clock.StepTable[row].Threshold = DecimalValue(values[0]).value_or(-1);
        // A step of 0 would freeze the price and a negative one make it climb: at least 1.
        clock.StepTable[row].Step = std::max(1, DecimalValue(values[1]).value_or(1));
    }
}

int TClockEngine::StepSize(const TClockInfo& aClock) const
{
    // Row k's step applies above row k's threshold up to row k+1's.
    for (int row = 1; row < StepTableRows; ++row) {
        if (aClock.CurrentPrice <= aClock.StepTable[row].Threshold)
            return std::max(1, aClock.StepTable[row - 1].Step);
    }
    return 1;
}

bool TClockEngine::PriceStep(TClockInfo& aClock)
{
    const std::int64_t step = StepSize(aClock);
    if (aClock.CurrentPrice <= aClock.IntentionPrice)
        return false;
    const std::int64_t lowered = std::int64_t(aClock.CurrentPrice) - step;
    const bool clamped = lowered < aClock.IntentionPrice;
    aClock.CurrentPrice = clamped ? aClock.IntentionPrice : Clamped(lowered);
    if (aClock.CurrentPrice <= aClock.MinimumPrice)
        return false;
    if (!clamped && std::int64_t(aClock.CurrentPrice) - step < aClock.MinimumPrice)
        aClock.CurrentPrice = aClock.MinimumPrice;
    return true;
}

std::int64_t TClockEngine::CounterNow() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(mEnvironment.SteadyClock->Now().time_since_epoch())
        .count();
}

void TClockEngine::PriceTick(int aClockNr)
{
    TClockInfo& clock = mClocks[aClockNr];
    clock.LastTick = CounterNow();
    mRunMarks[aClockNr] = clock.LastTick;
    if (PriceStep(clock)) {
        NotifyClock(aClockNr, NotifyCode::Price, clock.CurrentPrice);
        ForEachEventListener([&](IClockEventListener& aListener) { aListener.PriceTicked(clock); });
        return;
    }
    EndPriceRun(aClockNr);
}

void TClockEngine::EndPriceRun(int aClockNr)
{
    TClockInfo& clock = mClocks[aClockNr];
    mClockTimers[aClockNr]->SetEnabled(false);
    // Only the run of the clock the buyer follows answers the server that the buyer did not buy:
    // the link reports for its selected clock, and another clock's end must not lock this one.
    // After a buy of this start the buyer did buy, as far as he knows: nothing is answered.
    ICommLink* link = Link();
    if (aClockNr == mCurrentClock && mLoggedIn && link != nullptr && !mBuys[aClockNr].Sent) {
        clock.BuyLocked = true;
        link->SendFloorReached();
    }
    NotifyClock(aClockNr, NotifyCode::Price, std::max(clock.IntentionPrice, clock.MinimumPrice));
}

std::chrono::milliseconds TClockEngine::StartDelay() const
{
    const QStringList parameters = mEnvironment.CommandLine.value_or([] {
        QStringList arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty())
            arguments.removeFirst();
        return arguments;
    }());
    std::chrono::milliseconds delay{0};
    for (const TDelaySwitch& delaySwitch : DelaySwitches) {
        if (ParamCheck(QLatin1String(delaySwitch.Name), parameters) > 0)
            delay += std::chrono::milliseconds(delaySwitch.Milliseconds);
    }
    return delay;
}

void TClockEngine::ClockStarted(int aClockNr, int, const QByteArray& aCheckID)
{
    if (!IsClockNr(aClockNr))
        return;
    TClockInfo& clock = mClocks[aClockNr];
    IClockTimer& timer = *mClockTimers[aClockNr];
    // A buy of the previous start that brought no purchase did not get the lot.
    if (mBuys[aClockNr].AwaitingSale)
        ReportNotBought(aClockNr);
    SettleBuy(aClockNr);
    mBuys[aClockNr].Sent = false;
    clock.BuyLocked = false;
    clock.IntentionPrice = 0;
    // Without a usable interval the price would never move: the default interval then.
    timer.SetDelay(static_cast<std::uint32_t>(clock.TickDelayMs > 0 ? clock.TickDelayMs : DefaultTickDelayMs));
    if (aCheckID == clock.LotCheckID) {
        timer.SetEnabled(false);
        timer.SetOnTimer([this, aClockNr] { PriceTick(aClockNr); });
        if (const std::chrono::milliseconds delay = StartDelay(); delay.count() > 0)
            mEnvironment.Pause(delay);
        mRunMarks[aClockNr] = CounterNow();
        timer.SetEnabled(true);
    }
    clock.LotCheckID = aCheckID;
    ForEachEventListener([&](IClockEventListener& aListener) { aListener.ClockStarted(clock); });
}

void TClockEngine::BuyIntentionReceived(int aClockNr, int aPrice)
{
    if (!IsClockNr(aClockNr))
        return;
    TClockInfo& clock = mClocks[aClockNr];
    if (aPrice <= clock.IntentionPrice)
        return;
    // A running price run now ends at this price at the latest.
    clock.IntentionPrice = aPrice;
    if (!mClockTimers[aClockNr]->Enabled())
        NotifyClock(aClockNr, NotifyCode::Price, aPrice);
}

void TClockEngine::ClockStopped(int aClockNr, int aBuyerNr, int aPrice)
{
    if (!IsClockNr(aClockNr))
        return;
    mClockTimers[aClockNr]->SetEnabled(false);
    mClocks[aClockNr].BuyLocked = true;
    TBuyWatch& buy = mBuys[aClockNr];
    if (buy.AwaitingAnswer) {
        const std::int64_t nanoseconds = CounterNow() - buy.SentAt;
        buy.RoundTripMs = Clamped(std::max<std::int64_t>(0, nanoseconds / 1'000'000));
    }
    SettleBuy(aClockNr);
    ClockResult(aClockNr, aBuyerNr, aPrice, QByteArray());
}

void TClockEngine::ClockResult(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType)
{
    if (!IsClockNr(aClockNr))
        return;
    ForEachListener([&](IClockListener& aListener) {
        if (aListener.GetClockNr() != aClockNr)
            return;
        aListener.Notify(NotifyCode::Price, aPrice);
        aListener.Notify(NotifyCode::BuyerNumber, aBuyerNr);
        aListener.Notify(NotifyCode::BuyerType, aBuyerType);
    });
}

// ----------------------------------------------------------------------------------------------
// Buying

int TClockEngine::MillisecondsSinceLastTick(const TClockInfo& aClock) const
{
    const std::int64_t ticks = CounterNow() - aClock.LastTick;
    constexpr std::int64_t TicksPerMs = PerfFrequency / 1000;
    // Rounded to the nearest millisecond, halves to even.
    std::int64_t ms = ticks / TicksPerMs;
    std::int64_t remainder = ticks % TicksPerMs;
    if (remainder < 0) {
        remainder += TicksPerMs;
        --ms;
    }
    if (remainder * 2 > TicksPerMs || (remainder * 2 == TicksPerMs && ms % 2 != 0))
        ++ms;
    // A clock that never stepped has its last step at the counter's origin: report the longest
    // time the message can carry rather than a wrapped, negative one.
    return Clamped(ms);
}

TBuyRefusal TClockEngine::Buy(int aClockNr, int aAmount, int aSubNr)
{
    ICommLink* link = Link();
    if (!mLoggedIn || link == nullptr)
        return TBuyRefusal::NotLoggedIn;
    if (!IsClockNr(aClockNr))
        return TBuyRefusal::NoCurrentClock;
    if (!mHotkeysEnabled)
        return TBuyRefusal::LineUnusable;
    if (!IsBuyAmount(aAmount))
        return TBuyRefusal::InvalidAmount;
    if (aSubNr <= 0)
        return TBuyRefusal::NoBuyerNumber;
    TClockInfo& clock = mClocks[aClockNr];
    TBuyWatch& buy = mBuys[aClockNr];
    if (buy.Sent)
        return TBuyRefusal::AlreadyBought;
    if (clock.BuyLocked || !mClockTimers[aClockNr]->Enabled())
        return TBuyRefusal::ClockNotRunning;

    const int elapsedMs = MillisecondsSinceLastTick(clock);
    // Locked before the link is called, so nothing the link does in return can buy twice.
    clock.BuyLocked = true;
    buy.Sent = true;
    buy.AwaitingAnswer = true;
    buy.AwaitingSale = true;
    buy.SentAt = CounterNow();
    mClockTimers[aClockNr]->SetEnabled(false); // the price on screen stays where it is
    IClockTimer& confirm = *mConfirmTimers[aClockNr];
    confirm.SetEnabled(false);
    confirm.SetDelay(static_cast<std::uint32_t>(std::max<std::int64_t>(1, mConfirmTimeout.count())));
    confirm.SetEnabled(true);
    link->SendBuyIntention(QByteArray::number(aSubNr), clock.CurrentPrice, 0, 0, elapsedMs, aAmount,
                           clock.LotNumber);
    return TBuyRefusal::None;
}

TBuyRefusal TClockEngine::BuyAtCurrentPrice(int aAmount)
{
    const TBuyRefusal refusal = Buy(mCurrentClock, aAmount, ChosenSubnumber(mCurrentClock));
    if (refusal == TBuyRefusal::None)
        return refusal;
    qCDebug(lcClockEngine) << "Buy key sent nothing, reason" << static_cast<int>(refusal);
    if (IsClockNr(mCurrentClock) && IsClockShown(mCurrentClock))
        NotifyClock(mCurrentClock, NotifyCode::BuyRefused, static_cast<int>(refusal));
    else
        NotifyAll(NotifyCode::BuyRefused, static_cast<int>(refusal));
    return refusal;
}

int TClockEngine::ChosenSubnumber(int aClockNr) const
{
    return IsClockNr(aClockNr) ? mChosenSubnumbers[aClockNr] : 0;
}

bool TClockEngine::IsPriceRunning(int aClockNr) const
{
    return IsClockNr(aClockNr) && mClockTimers[aClockNr]->Enabled();
}

int TClockEngine::MeasuredRoundTripMs(int aClockNr) const
{
    return IsClockNr(aClockNr) ? mBuys[aClockNr].RoundTripMs : -1;
}

void TClockEngine::SettleBuy(int aClockNr)
{
    mBuys[aClockNr].AwaitingAnswer = false;
    mConfirmTimers[aClockNr]->SetEnabled(false);
}

void TClockEngine::ConfirmTimedOut(int aClockNr)
{
    mConfirmTimers[aClockNr]->SetEnabled(false);
    TBuyWatch& buy = mBuys[aClockNr];
    if (!buy.AwaitingAnswer)
        return;
    buy.AwaitingAnswer = false;
    qCInfo(lcClockEngine) << "Buy on clock" << aClockNr << "not confirmed within" << mConfirmTimeout.count() << "ms";
    NotifyClock(aClockNr, NotifyCode::BuyUnconfirmed, static_cast<int>(mConfirmTimeout.count()));

    // The auction's clock ran on meanwhile: catch up with the steps it made, then follow it.
    // Still one buy per start: the buy stays sent, and the run's end answers nothing.
    TClockInfo& clock = mClocks[aClockNr];
    const std::int64_t interval = std::int64_t(clock.TickDelayMs > 0 ? clock.TickDelayMs : DefaultTickDelayMs) * 1'000'000;
    const std::int64_t now = CounterNow();
    const std::int64_t missed = std::clamp<std::int64_t>((now - mRunMarks[aClockNr]) / interval, 0, MaxCatchUpSteps);
    for (std::int64_t step = 0; step < missed; ++step) {
        if (!PriceStep(clock)) {
            clock.LastTick = now;
            EndPriceRun(aClockNr);
            return;
        }
    }
    clock.LastTick = now;
    mRunMarks[aClockNr] += missed * interval;
    NotifyClock(aClockNr, NotifyCode::Price, clock.CurrentPrice);
    ForEachEventListener([&](IClockEventListener& aListener) { aListener.PriceTicked(clock); });
    mClockTimers[aClockNr]->SetEnabled(true);
}

void TClockEngine::ReportNotBought(int aClockNr)
{
    mBuys[aClockNr].AwaitingSale = false;
    qCInfo(lcClockEngine) << "Buy on clock" << aClockNr << "brought no purchase";
    NotifyClock(aClockNr, NotifyCode::NotBought, QByteArray());
}

bool TClockEngine::HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers)
{
    if (aModifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (aKey < Qt::Key_F1 || aKey > Qt::Key_F12)
        return false;
    BuyAtCurrentPrice(mAmountKeys[static_cast<std::size_t>(aKey - Qt::Key_F1)]);
    // On an unusable line the key goes on to the windows, as it always has; the frame says why.
    return mHotkeysEnabled;
}

void TClockEngine::AmountRequested(int aClockNr, const QByteArray& aData)
{
    const QList<QByteArray> fields = Fields(aData, 4);
    const int timeoutMs = DecimalValue(fields[2]).value_or(DefaultAmountTimeoutMs);
    if (!IsOwnLoginID(fields[3]) || !IsClockNr(aClockNr))
        return;
    // The auction's time runs from when it asked: the request and the answer each travel part of
    // the round trip, and the event loop adds its own delay. The entry closes that much earlier,
    // though never before half the time the auction gave.
    const int roundTripMs = mBuys[aClockNr].RoundTripMs >= 0 ? mBuys[aClockNr].RoundTripMs : DefaultRoundTripMs;
    const std::int64_t inHand = std::int64_t(roundTripMs) + mAmountSafetyMargin.count();
    const int entryMs = Clamped(std::max<std::int64_t>(timeoutMs / 2, std::int64_t(timeoutMs) - inHand));
    const int maxAmount = mClocks[aClockNr].BoxesToSell;
    ForEachListener([&](IClockListener& aListener) {
        if (aListener.GetClockNr() == aClockNr)
            aListener.RequestAmount(entryMs, maxAmount);
    });
}

void TClockEngine::SubmitAmount(int aAmount)
{
    const TClockInfo& clock = mClocks[mCurrentClock];
    const int amount = std::min(aAmount, clock.BoxesToSell);
    ICommLink* link = Link();
    if (!mLoggedIn || mCurrentClock <= 0 || link == nullptr)
        return;
    link->SendAmount(mCurrentClock, clock.LotNumber, QByteArray::number(ChosenSubnumber(mCurrentClock)), amount,
                     mLoginID);
}

void TClockEngine::SetSubnumber(IClockListener* aListener, int aSubNr)
{
    // The number belongs to the frame that chose it, so to the clock that frame shows; without
    // a frame it is the current clock's.
    const int clockNr = aListener != nullptr ? aListener->GetClockNr() : mCurrentClock;
    if (IsClockNr(clockNr))
        mChosenSubnumbers[clockNr] = std::max(0, aSubNr);
}

// ----------------------------------------------------------------------------------------------
// Purchases and credit

QByteArray TClockEngine::PurchaseLine(int aClockNr, const QList<QByteArray>& aFields, const QByteArray& aTime) const
{
    const TClockInfo& clock = Clock(IsClockNr(aClockNr) ? aClockNr : 0);
    const QList<QByteArray> line = {
        QByteArray::number(aClockNr),
        LineSafe(aFields[0]),
        LineSafe(aFields[1]),
        LineSafe(aFields[2]),
        aTime,
        LineSafe(aFields[4]),
        TrimBlanks(LineSafe(clock.Vessel)),
        TrimBlanks(LineSafe(clock.Species)),
        TrimBlanks(LineSafe(clock.Size)),
        TrimBlanks(LineSafe(clock.Quality)),
        TrimBlanks(LineSafe(clock.Presentation) + '|' + LineSafe(aFields[6])),
    };
    return line.join('|');
}

TSaleRecord TClockEngine::SaleRecord(int aClockNr, const QList<QByteArray>& aFields, bool aOwn) const
{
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
    const QList<QByteArray> fields = Fields(aData, 7);
    const QByteArray time = FormatPurchaseTime(mEnvironment.WallClock->Now());
    const bool own = IsOwnLoginID(fields[5]);
    if (own) {
        const std::optional<double> cost =
            PurchaseCost(FieldToInt(fields[2]), FieldToInt(fields[6]), FieldToInt(fields[4]));
        if (cost)
            UpdateCredit(ClampedCredit(mOpenCredit - *cost));
        else
            qCWarning(lcClockEngine) << "Credit not changed: own transaction on clock" << aClockNr
                                     << "with a price, weight or box count of 0 or less:" << aData;
    }
    if (IsClockNr(aClockNr)) {
        // Any sale on the clock settles a waiting buy; another buyer's sale while this buyer's
        // own is still due means he did not get the lot.
        SettleBuy(aClockNr);
        if (own)
            mBuys[aClockNr].AwaitingSale = false;
        else if (mBuys[aClockNr].AwaitingSale)
            ReportNotBought(aClockNr);
    }

    // A clock outside 1..20 has no listeners; its purchase is still recorded below.
    if (IsClockNr(aClockNr)) {
        ForEachListener([&](IClockListener& aListener) {
            if (aListener.GetClockNr() != aClockNr)
                return;
            aListener.Notify(NotifyCode::BoxesBought, fields[4]);
            aListener.Notify(NotifyCode::Price, fields[2]);
            aListener.Notify(NotifyCode::BuyerNumber, fields[1]);
        });
    }
    if (!mEventListeners.isEmpty())
        ForEachEventListener([&, sale = SaleRecord(aClockNr, fields, own)](IClockEventListener& aListener) {
            aListener.SaleSeen(sale);
        });
    if (!own)
        return;

    const QByteArray line = PurchaseLine(aClockNr, fields, time);
    NotifyAll(NotifyCode::Purchase, line);
    QByteArray fileLine = line;
    fileLine.replace('|', PurchaseFieldSeparator);
    fileLine = PurchaseFileLine(fileLine);
    mUnsavedPurchases[mLoginID].append(fileLine);
    AddToLedger(mLoginID, fileLine);
    SaveUnsavedPurchases();
}

void TClockEngine::AddToLedger(const QByteArray& aLoginID, const QByteArray& aFileLine)
{
    if (mScan && mScan->LoginID() == aLoginID)
        mLedgerSinceScan.AddLine(aFileLine);
    if (mLedger && mLedgerLogin == aLoginID)
        mLedger->AddLine(aFileLine);
}

void TClockEngine::SavePurchases(const QByteArray& aLoginID)
{
    QList<QByteArray>& unsaved = mUnsavedPurchases[aLoginID];
    const TPurchaseFile file(mDataFolder, aLoginID);
    if (!unsaved.isEmpty() && !QFileInfo(file.FolderPath()).isDir())
        file.CreateFolder();
    while (!unsaved.isEmpty()) {
        const TPurchaseAppend appended = file.Append(unsaved.first());
        unsaved.removeFirst();
        if (!appended.SetAsidePath.isEmpty())
            mCutsSetAside.append(appended.SetAsidePath);
    }
    mUnsavedPurchases.remove(aLoginID);
}

void TClockEngine::SaveUnsavedPurchases()
{
    QString problem;
    for (const QByteArray& loginID : mUnsavedPurchases.keys()) {
        try {
            SavePurchases(loginID);
        } catch (const EFileError& error) {
            qCCritical(lcClockEngine) << "Purchases of" << loginID << "not saved, tried again later:" << error.what();
            if (problem.isEmpty())
                problem = QString::fromStdString(error.what()) + QLatin1Char('\n') + FallbackPurchaseFile(loginID);
        }
    }
    // Told after the saving, never from the destructor's last save: the listeners may be going.
    for (const QString& path : std::exchange(mCutsSetAside, {}))
        NotifyAll(NotifyCode::PurchaseCutSetAside, path);
    if (mUnsavedPurchases.isEmpty())
        mRetryTimer->stop();
    else if (!mRetryTimer->isActive())
        mRetryTimer->start();
    if (problem != mSaveProblem) {
        mSaveProblem = problem;
        if (problem.isEmpty())
            qCInfo(lcClockEngine) << "Every purchase is saved again";
        NotifyAll(NotifyCode::PurchasesNotSaved, problem);
    }
}

void TClockEngine::RetryUnsavedPurchases()
{
    SaveUnsavedPurchases();
}

void TClockEngine::SetPurchaseRetryInterval(std::chrono::milliseconds aInterval)
{
    mRetryTimer->setInterval(aInterval);
}

QString TClockEngine::FallbackPurchaseFile(const QByteArray& aLoginID) const
{
    QString folder = mEnvironment.FallbackFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name;
    try {
        name = LoginFolderName(aLoginID);
    } catch (const EInvalidLoginID&) {
        name = QStringLiteral("no-login");
    }
    return QDir(folder).filePath(QStringLiteral("quaydesk-unsaved-purchases-%1.dat").arg(name));
}

void TClockEngine::WriteFallbackFiles()
{
    // A destructor must not throw: what even the fallback file refuses is logged whole.
    for (const QByteArray& loginID : mUnsavedPurchases.keys()) {
        try {
            SavePurchases(loginID);
            continue;
        } catch (const EFileError& error) {
            qCCritical(lcClockEngine) << "Purchases of" << loginID << "not saved at the end:" << error.what();
        }
        const QString fallback = FallbackPurchaseFile(loginID);
        try {
            QDir().mkpath(QFileInfo(fallback).absolutePath());
            for (const QByteArray& line : mUnsavedPurchases.value(loginID))
                AppendPurchaseLine(fallback, line);
            qCCritical(lcClockEngine).noquote() << "Unsaved purchases of" << loginID << "written to" << fallback;
        } catch (const EFileError& error) {
            qCCritical(lcClockEngine) << "Purchases of" << loginID << "lost, the fallback file refused them too:"
                                      << error.what() << mUnsavedPurchases.value(loginID);
        }
    }
    mUnsavedPurchases.clear();
}

void TClockEngine::BalanceInfoReceived(const QByteArray& aData, bool aUseStored)
{
    if (!aUseStored) {
        mCreditLimit = FieldToInt64(aData.mid(0, 14).trimmed()) / 100.0;
        mBalance = FieldToInt64(aData.mid(14, 14).trimmed()) / 100.0;
    }
    // Purchases after the last invoice of their auction are not in the balance yet; they come
    // from the ledger, which a long purchase file fills in the background.
    if (!LedgerReady()) {
        mCreditWaiting = true;
        StartPurchaseScan(false);
        if (mScan)
            return; // shown when the file has been read
    }
    ShowCredit();
}

bool TClockEngine::LedgerReady() const
{
    return mLedger && mLedgerLogin == mLoginID && !(mScan && mScan->LoginID() == mLoginID);
}

void TClockEngine::ShowCredit()
{
    mCreditWaiting = false;
    if (!mLedger) {
        qCWarning(lcClockEngine).noquote() << "Credit not updated, the purchase file cannot be read:" << mLedgerError;
        return;
    }
    if (mLedger->DamagedLines() > 0) {
        // Guessing at a damaged purchase could show more credit than there is. Said again only
        // when the count changes: every balance message asks.
        if (std::exchange(mLoggedDamagedLines, mLedger->DamagedLines()) != mLedger->DamagedLines())
            qCWarning(lcClockEngine) << "Credit not updated," << mLedger->DamagedLines()
                                     << "purchase lines cannot be read, the first:" << mLedger->FirstDamagedLine();
        return;
    }
    UpdateCredit(mBalance - static_cast<double>(mLedger->OpenThousandths(mInvoiceTimes)) / 1000.0);
    mCreditKnown = true;
}

void TClockEngine::InvoiceInfoReceived(const QByteArray& aData)
{
    mInvoiceTimes.fill(std::nullopt);
    QByteArray items = aData;
    while (!items.isEmpty()) {
        QByteArray item;
        Getitem(items, "#", item);
        const qsizetype at = item.indexOf('@');
        const QByteArray code = at < 0 ? item : item.left(at);
        const QByteArray stamp = at < 0 ? QByteArray() : item.mid(at + 1).split('@').first();
        const std::optional<QDateTime> time = ParseInvoiceStamp(stamp);
        if (!time) {
            qCWarning(lcClockEngine) << "Invoice info not used from item" << item << "on: its stamp is no date";
            return;
        }
        for (int entry = 1; entry <= AuctionEntryCount; ++entry) {
            if (mAuctionList.Code(entry) == code)
                mInvoiceTimes[entry] = time;
        }
    }
    BalanceInfoReceived(QByteArray(), true);
}

void TClockEngine::SetDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget)
{
    mSettingsFile->WriteDailyAutoBuyBudget(aBudget);
    mDailyAutoBuyBudget = aBudget;
}

QDateTime TClockEngine::WallTime() const
{
    return mEnvironment.WallClock->Now();
}

QDateTime TClockEngine::InvoiceTime(int aEntryNr) const
{
    if (aEntryNr < 1 || aEntryNr > AuctionEntryCount || !mInvoiceTimes[aEntryNr])
        return {};
    return *mInvoiceTimes[aEntryNr];
}

void TClockEngine::UpdateCredit(double aOpenCredit)
{
    mOpenCredit = ClampedCredit(aOpenCredit);
    const int colour = CreditColourCode(mCreditLimit, mOpenCredit);
    NotifyAll(NotifyCode::Credit, FormatCreditAmount(mOpenCredit) + '|' + QByteArray::number(colour));
}

// ----------------------------------------------------------------------------------------------
// Settings and small operations

void TClockEngine::GetSetting(const QByteArray& aName, QVariant& aValue)
{
    if (aName == "LANGUAGE")
        aValue = mLanguage;
    else if (aName == "MARRIP")
        aValue = mServerIP;
    else if (aName == "INTERNETBUYER")
        aValue = mInternetBuyer;
    else if (aName == "LOGINID")
        aValue = mLoginID;
}

void TClockEngine::SetLanguage(int aIndex)
{
    mLanguage = aIndex;
    NotifyAll(NotifyCode::Language, aIndex);
}

void TClockEngine::MessageReceived(const QByteArray& aText)
{
    NotifyAll(NotifyCode::Message, aText);
}

void TClockEngine::PageUp()
{
    if (mCurrentClock > 0)
        NotifyClock(mCurrentClock, NotifyCode::PageUp, QByteArray());
}

void TClockEngine::PageDown()
{
    if (mCurrentClock > 0)
        NotifyClock(mCurrentClock, NotifyCode::PageDown, QByteArray());
}

void TClockEngine::SetAmountKeys(const TAmountKeys& aKeys)
{
    mAmountKeys = ValidAmountKeys(aKeys);
    mSettingsFile->WriteAmountKeys(mAmountKeys);
}

void TClockEngine::StartWebcam(int aClockNr)
{
    if (aClockNr < 0 || aClockNr > MaxClockNr)
        return;
    const QString programFolder =
        mEnvironment.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : mEnvironment.ProgramFolder;
    const QString program = programFolder + QLatin1Char('/') + QLatin1String(WebcamProgramName);
    // An argument list, no shell: the hall's name comes from the server and stays one argument.
    const QStringList arguments = {QString::number(aClockNr), QString::number(mLanguage),
                                   FromWindows1252(mClocks[aClockNr].AuctionName)};
    if (!mEnvironment.StartProgram(program, arguments))
        qCWarning(lcClockEngine) << "Webcam viewer did not start:" << program << arguments;
}
