#include "teamsinkfactory.h"

#include "profilefile.h"
#include "teamdatabase.h"
#include "windows1252.h"

#include <QLoggingCategory>
#include <QSysInfo>

#include <sys/socket.h>

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcTeamSink, "quaydesk.team")

namespace {

constexpr char ClosingText[] = "the desk is closing";

// The firm's server. The connection is opened on the sender's thread at the first Send and used
// there only; after a failure it is closed and opened afresh at the next Send, which is how the
// desk comes back after the server restarts. Each batch is one transaction: all of it is stored
// or none, and a resend after a lost answer stores nothing twice (the server's unique keys).
class TTeamServerSink final : public ITeamSink
{
public:
    explicit TTeamServerSink(const QString& aDatabase) : mSetting(TTeamSetting::Parse(aDatabase.toUtf8())) {}
    ~TTeamServerSink() override { Disconnect(); }

    TTeamSendResult Send(const QList<TTeamEntry>& aBatch) override
    {
        TTeamSendResult result;
        try {
            Connect();
            if (aBatch.isEmpty()) {
                // Is the server still there? One round trip.
                mDatabase->Login();
                return result;
            }
            QList<TTeamEntry> left = aBatch;
            while (!left.isEmpty()) {
                QString reason;
                const qsizetype bad = StoreAll(left, reason);
                if (bad < 0) {
                    for (const TTeamEntry& entry : left)
                        result.StoredKeys.insert(entry.Key);
                    break;
                }
                // The server will never take it: reported stored so the outbox forgets it, and
                // the rest of the batch goes again without it.
                const TTeamEntry& dropped = left.at(bad);
                qCWarning(lcTeamSink).noquote() << "Team entry dropped, the server will never take it:"
                                                << TeamEntryKindName(dropped.Kind) << dropped.Key << reason;
                result.StoredKeys.insert(dropped.Key);
                left.removeAt(bad);
            }
        } catch (const ETeamError& error) {
            Disconnect();
            result.Failure = mCancelled ? QString::fromLatin1(ClosingText) : QString::fromUtf8(error.what());
        }
        return result;
    }

    void Cancel() override
    {
        mCancelled = true;
        // A statement waiting for the server ends at once with the socket shut under it; a
        // connection attempt ends within its connect_timeout (the setting's, 10 s when it has none).
        std::lock_guard lock(mSocketMutex);
        if (mSocket >= 0)
            ::shutdown(mSocket, SHUT_RDWR);
    }

private:
    void Connect()
    {
        if (mCancelled)
            throw ETeamError(TTeamFault::Other, ClosingText);
        if (mDatabase && mDatabase->IsOpen())
            return;
        mDatabase = std::make_unique<TTeamDatabase>(mSetting);
        mDatabase->Open();
        {
            std::lock_guard lock(mSocketMutex);
            mSocket = mDatabase->Socket();
        }
        // Cancel may have come while the connection was made, before the socket was known.
        if (mCancelled)
            throw ETeamError(TTeamFault::Other, ClosingText);
    }

    void Disconnect()
    {
        {
            std::lock_guard lock(mSocketMutex);
            mSocket = -1;
        }
        mDatabase.reset();
    }

    // Stores aEntries in one transaction; -1 when all are stored, else the index of the first
    // that the server will never take (aReason says why), with nothing of the batch stored.
    qsizetype StoreAll(const QList<TTeamEntry>& aEntries, QString& aReason)
    {
        mDatabase->Begin();
        for (qsizetype n = 0; n < aEntries.size(); ++n) {
            if (mCancelled)
                throw ETeamError(TTeamFault::Other, ClosingText);
            try {
                Store(aEntries.at(n));
            } catch (const ETeamError& error) {
                if (error.Fault() != TTeamFault::BadRecord)
                    throw;
                aReason = QString::fromUtf8(error.what());
                mDatabase->Rollback();
                return n;
            }
        }
        mDatabase->Commit();
        return -1;
    }

    // A row the server had already counts as stored: the result of each send is not needed.
    void Store(const TTeamEntry& aEntry)
    {
        switch (aEntry.Kind) {
        case TTeamEntryKind::Purchase: {
            TTeamPurchase purchase;
            purchase.Line = SaleRecordOf(aEntry);
            purchase.OrderId = aEntry.OrderId;
            mDatabase->SendPurchase(purchase);
            return;
        }
        case TTeamEntryKind::Sale:
            mDatabase->SendSale(SaleRecordOf(aEntry));
            return;
        case TTeamEntryKind::Login:
        case TTeamEntryKind::Logout: {
            TTeamPresence presence;
            presence.Since = aEntry.Time;
            presence.Online = aEntry.Kind == TTeamEntryKind::Login;
            presence.Place = aEntry.Auction;
            // The office tells two desks of one login apart by the machine.
            presence.Host = QSysInfo::machineHostName();
            mDatabase->SendPresence(presence);
            return;
        }
        }
    }

    const TTeamSetting mSetting;
    std::unique_ptr<TTeamDatabase> mDatabase; // the sender's thread only
    std::atomic<bool> mCancelled{false};
    std::mutex mSocketMutex;
    int mSocket = -1; // the open connection's, for Cancel on another thread
};

} // namespace

QString ReadTeamDatabase(const QString& aSettingsPath)
{
    // The file's bytes are Windows-1252, like every profile file.
    return FromWindows1252(TProfileFile(aSettingsPath).ReadString("TEAM", "DATABASE", {}).trimmed());
}

std::shared_ptr<ITeamSink> MakeTeamSink(const QString& aDatabase)
{
    return std::make_shared<TTeamServerSink>(aDatabase);
}
