#include "purchasebook.h"

#include "orvohelper.h"

#include "creditrules.h"
#include "purchasefile.h"
#include "purchasescan.h"
#include "wirefields.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {

constexpr std::chrono::milliseconds DefaultPurchaseRetryInterval{5000};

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

// The purchase as the frames list it: '|'-separated, the lot's texts taken from its clock.
QByteArray PurchaseLine(int aClockNr, const TClockInfo& aClock, const QList<QByteArray>& aFields,
                        const QByteArray& aTime)
{
    const QList<QByteArray> line = {
        QByteArray::number(aClockNr),
        LineSafe(aFields[0]),
        LineSafe(aFields[1]),
        LineSafe(aFields[2]),
        aTime,
        LineSafe(aFields[4]),
        TrimBlanks(LineSafe(aClock.Vessel)),
        TrimBlanks(LineSafe(aClock.Species)),
        TrimBlanks(LineSafe(aClock.Size)),
        TrimBlanks(LineSafe(aClock.Quality)),
        TrimBlanks(LineSafe(aClock.Presentation) + '|' + LineSafe(aFields[6])),
    };
    return line.join('|');
}

} // namespace

TPurchaseBook::TPurchaseBook(const TBuyerSession& aSession, TClockListeners& aListeners,
                             const TAuctionList& aAuctionList, const IWallClock& aWallClock, QString aDataFolder,
                             QString aFallbackFolder)
    : mSession(aSession)
    , mListeners(aListeners)
    , mAuctionList(aAuctionList)
    , mWallClock(aWallClock)
    , mDataFolder(std::move(aDataFolder))
    , mFallbackFolder(std::move(aFallbackFolder))
{
    mThreadContext = std::make_unique<QObject>();
    mRetryTimer.setSingleShot(true);
    mRetryTimer.setInterval(DefaultPurchaseRetryInterval);
    mRetryTimer.callOnTimeout([this] { SaveUnsavedPurchases(); });
}

TPurchaseBook::~TPurchaseBook() = default;

void TPurchaseBook::Close()
{
    // The login's background work ends with the engine: a clean-up stops before its rename, or
    // has renamed already with every line appended until then.
    mScan.reset();
    mRetryTimer.stop();
    WriteFallbackFiles();
}

void TPurchaseBook::LoggedIn()
{
    StartPurchaseScan(true);
    if (!mUnsavedPurchases.isEmpty())
        SaveUnsavedPurchases();
}

// ----------------------------------------------------------------------------------------------
// The purchase file's work at login

void TPurchaseBook::StartPurchaseScan(bool aCleanUp)
{
    const QByteArray& loginID = mSession.LoginID;
    if (mScan && mScan->LoginID() == loginID)
        return;
    mScan.reset(); // another login's: stopped before its rename
    try {
        TPurchaseFile file(mDataFolder, loginID);
        if (aCleanUp)
            file.CreateFolder();
        const qint64 scanEnd = file.WholeLinesEnd();
        // Whatever is not in the file up to scanEnd is counted beside the scan's ledger.
        mLedgerSinceScan = TPurchaseLedger();
        for (const QByteArray& line : mUnsavedPurchases.value(loginID))
            mLedgerSinceScan.AddLine(line);
        std::optional<QDateTime> cleanUpNow;
        if (aCleanUp)
            cleanUpNow = mWallClock.Now();
        QObject* context = mThreadContext.get();
        mScan = std::make_unique<TPurchaseFileScan>(std::move(file), loginID, scanEnd, cleanUpNow, [this, context] {
            QMetaObject::invokeMethod(context, [this] { TakePurchaseScan(); }, Qt::QueuedConnection);
        });
    } catch (const EInvalidLoginID&) {
        // No login identity, no purchase file: nothing but the unsaved purchases counts.
        mLedger = TPurchaseLedger();
        for (const QByteArray& line : mUnsavedPurchases.value(loginID))
            mLedger->AddLine(line);
        mLedgerLogin = loginID;
        mLedgerError.clear();
    } catch (const EFileError& error) {
        qCWarning(lcClockEngine) << "Purchase file not read at login:" << error.what();
        mLedger.reset();
        mLedgerLogin = loginID;
        mLedgerError = QString::fromStdString(error.what());
    }
}

void TPurchaseBook::TakePurchaseScan()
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
        if (loginID == mSession.LoginID)
            ShowCredit();
        else
            StartPurchaseScan(false);
    }
}

void TPurchaseBook::FinishPurchaseFileWork()
{
    if (!mScan)
        return;
    mScan->Wait();
    TakePurchaseScan();
}

// ----------------------------------------------------------------------------------------------
// Own purchases

void TPurchaseBook::ChargeOwnPurchase(int aClockNr, const QList<QByteArray>& aFields, const QByteArray& aData)
{
    const std::optional<double> cost =
        PurchaseCost(FieldToInt(aFields[2]), FieldToInt(aFields[6]), FieldToInt(aFields[4]));
    if (cost)
        UpdateCredit(ClampedCredit(mOpenCredit - *cost));
    else
        qCWarning(lcClockEngine) << "Credit not changed: own transaction on clock" << aClockNr
                                 << "with a price, weight or box count of 0 or less:" << aData;
}

void TPurchaseBook::RecordOwnPurchase(int aClockNr, const TClockInfo& aClock, const QList<QByteArray>& aFields,
                                      const QByteArray& aTime, const TSaleRecord& aPurchase)
{
    const QByteArray line = PurchaseLine(aClockNr, aClock, aFields, aTime);
    mListeners.NotifyAll(NotifyCode::Purchase, line);
    QByteArray fileLine = line;
    fileLine.replace('|', PurchaseFieldSeparator);
    fileLine = PurchaseFileLine(fileLine);
    if (mJournal)
        mJournal->PurchaseRecorded(aPurchase, mSession.LoginID, fileLine);
    mUnsavedPurchases[mSession.LoginID].append(fileLine);
    AddToLedger(mSession.LoginID, fileLine);
    SaveUnsavedPurchases();
}

void TPurchaseBook::AddToLedger(const QByteArray& aLoginID, const QByteArray& aFileLine)
{
    if (mScan && mScan->LoginID() == aLoginID)
        mLedgerSinceScan.AddLine(aFileLine);
    if (mLedger && mLedgerLogin == aLoginID)
        mLedger->AddLine(aFileLine);
}

void TPurchaseBook::SavePurchases(const QByteArray& aLoginID)
{
    QList<QByteArray>& unsaved = mUnsavedPurchases[aLoginID];
    const TPurchaseFile file(mDataFolder, aLoginID);
    if (!unsaved.isEmpty() && !QFileInfo(file.FolderPath()).isDir())
        file.CreateFolder();
    while (!unsaved.isEmpty()) {
        const TPurchaseAppend appended = file.Append(unsaved.first());
        const QByteArray filed = unsaved.takeFirst();
        if (mJournal)
            mJournal->PurchaseFiled(aLoginID, filed);
        if (!appended.SetAsidePath.isEmpty())
            mCutsSetAside.append(appended.SetAsidePath);
    }
    mUnsavedPurchases.remove(aLoginID);
}

void TPurchaseBook::SaveUnsavedPurchases()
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
        mListeners.NotifyAll(NotifyCode::PurchaseCutSetAside, path);
    if (mUnsavedPurchases.isEmpty())
        mRetryTimer.stop();
    else if (!mRetryTimer.isActive())
        mRetryTimer.start();
    if (problem != mSaveProblem) {
        mSaveProblem = problem;
        if (problem.isEmpty())
            qCInfo(lcClockEngine) << "Every purchase is saved again";
        mListeners.NotifyAll(NotifyCode::PurchasesNotSaved, problem);
    }
}

QString TPurchaseBook::FallbackPurchaseFile(const QByteArray& aLoginID) const
{
    QString folder = mFallbackFolder;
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

void TPurchaseBook::WriteFallbackFiles()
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

// ----------------------------------------------------------------------------------------------
// Credit

void TPurchaseBook::BalanceInfoReceived(const QByteArray& aData, bool aUseStored)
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

bool TPurchaseBook::LedgerReady() const
{
    return mLedger && mLedgerLogin == mSession.LoginID && !(mScan && mScan->LoginID() == mSession.LoginID);
}

void TPurchaseBook::ShowCredit()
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

void TPurchaseBook::InvoiceInfoReceived(const QByteArray& aData)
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

QDateTime TPurchaseBook::InvoiceTime(int aEntryNr) const
{
    if (aEntryNr < 1 || aEntryNr > AuctionEntryCount || !mInvoiceTimes[aEntryNr])
        return {};
    return *mInvoiceTimes[aEntryNr];
}

void TPurchaseBook::UpdateCredit(double aOpenCredit)
{
    mOpenCredit = ClampedCredit(aOpenCredit);
    const int colour = CreditColourCode(mCreditLimit, mOpenCredit);
    mListeners.NotifyAll(NotifyCode::Credit, FormatCreditAmount(mOpenCredit) + '|' + QByteArray::number(colour));
}
