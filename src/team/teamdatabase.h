// One connection to the firm's team database and what a desk or the office does with it: check
// the schema, send purchases, sales and presence (each send idempotent: a resend after a lost
// answer or a restart is a no-op), read and write the shared orders, read the firm's purchases,
// and listen for new ones. Every value reaches SQL bound, never spliced into a statement.
//
// Qt SQL connections belong to the thread that opened them: make, open, use and destroy one
// TTeamDatabase on one thread (the desk's team worker), never on the GUI thread. Every failure is
// an ETeamError whose Fault() says what kind it is and whose what() is one line for the status
// and the log, never holding a secret.
#pragma once

#include "clockevents.h"
#include "teamsetting.h"
#include "watchrule.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QSqlDriver;
class QSqlError;

enum class TTeamFault {
    None,
    Setting,         // the setting cannot be used (unreadable, or holds a password); nothing sent
    Unreachable,     // no server answers there, or the line to it was lost
    NoPassword,      // the server wants a password and ~/.pgpass has none for it
    WrongPassword,   // the password in ~/.pgpass was refused
    UnknownDatabase, // the server has no such database
    Refused,         // the server refused the login or the operation (rights, row-level security,
                     // a login not added as a desk)
    NoSchema,        // the database has no team tables (scripts/team-db-init makes them)
    OlderSchema,     // the tables are of an older version (scripts/team-db-init brings them up)
    NewerSchema,     // a newer program made the tables; they are left as they are
    BadRecord,       // a row the server will never take (no reference, a value out of range):
                     // sending it again cannot help
    Other,
};

class ETeamError : public std::runtime_error
{
public:
    ETeamError(TTeamFault aFault, const QString& aLine);
    TTeamFault Fault() const { return mFault; }

    // A failed connection attempt, from the driver's error (libpq's message).
    static ETeamError OfConnect(const QSqlError& aError, const QString& aWhere);
    // A failed statement, from its SQLSTATE; aWhat names what was being done.
    static ETeamError OfQuery(const QSqlError& aError, const QString& aWhat);
    static QString NewerSchemaText(int aFound);

private:
    TTeamFault mFault;
};

// One own purchase line of a desk, as the purchase file and the orders hold it. Texts travel as
// the wire's Windows-1252 bytes here and as UTF-8 text on the server.
struct TTeamPurchase
{
    qint64 Id = 0;       // the server's number, 0 before it has one
    QString DeskLogin;   // the database user that sent it (filled in when read)
    TSaleRecord Line;    // Own is true
    std::optional<qint64> OrderId; // the shared order whose automatic buy it was
};

// A desk logged in (Online) or out at Since, following Place (its halls, as it names them).
struct TTeamPresence
{
    QString DeskLogin; // filled in when read
    QDateTime Since;
    bool Online = false;
    QString Place;
    QString Host;
    // When read: a session of the desk's login is open on the server now. A desk that was killed
    // or lost its line stays Online (it never logged out) but has none.
    bool LineUp = false;
};

// A shared order: a watch rule with its order, kept by the office. AutoBuy is the desk's own
// consent and never comes from the server (always false when read).
struct TTeamOrder
{
    qint64 Id = 0; // 0: a new order
    TWatchRule Rule;
    QString MadeBy;
    QDateTime MadeAt;
    QString ChangedBy;
    QDateTime ChangedAt;
};

class TTeamDatabase
{
public:
    // aConnectionName must be unique among live connections (empty: one is made up).
    explicit TTeamDatabase(TTeamSetting aSetting, QString aConnectionName = {});
    ~TTeamDatabase();
    TTeamDatabase(const TTeamDatabase&) = delete;
    TTeamDatabase& operator=(const TTeamDatabase&) = delete;

    // Connects on the calling thread and checks the schema version: it must be the one this
    // build knows. Throws ETeamError (Setting before anything is sent for an unusable setting).
    void Open();
    bool IsOpen() const;
    void Close();
    // The database user this connection is (the desk's login), after Open.
    QString Login() const;
    // Brings the schema up to this build's version (for the firm's administrator and the tests;
    // a desk has no right to). Opens without the version check. Returns the version found.
    int Migrate();

    // One transaction around several sends (one commit for a batch instead of one a row), durable
    // when committed whatever the server's synchronous_commit. A
    // statement that fails inside it spoils it: Rollback, then send again.
    void Begin();
    void Commit();
    void Rollback();

    // Idempotent sends: true when the row is new, false when the server had it already.
    // Purchases and presence go under this connection's own login; a sale once per firm.
    bool SendPurchase(const TTeamPurchase& aPurchase);
    bool SendSale(const TSaleRecord& aSale);
    bool SendPresence(const TTeamPresence& aPresence);

    // The firm's purchases of the days from aFrom on with an id above aAfterId, in id order (the
    // id a notification carries, or the last one read).
    QList<TTeamPurchase> Purchases(const QDate& aFrom, qint64 aAfterId = 0);
    // Each desk's last presence row.
    QList<TTeamPresence> Presence();

    // The firm's orders, by id.
    QList<TTeamOrder> Orders();
    // The office's: writes aOrder (a new one when Id is 0) and returns its id. Throws ETeamError
    // with TTeamFault::Refused for a login without the office's rights.
    qint64 WriteOrder(const TTeamOrder& aOrder);
    void RemoveOrder(qint64 aId);

    // Subscribes to new purchases and changed orders: the driver's notification(name, source,
    // payload) signal then fires on this thread (name TeamSchema::PurchaseChannel with the
    // purchase's id, or TeamSchema::OrdersChannel), while the thread runs an event loop.
    void Listen();
    QSqlDriver* Driver() const;
    // The connection's socket, -1 when closed; for shutting it from another thread to cut a wait.
    int Socket() const;
    // The server has closed the connection (a crash, a restart), as the driver last read it:
    // nothing is asked of the server. A listening connection reads whenever the socket stirs.
    bool LineLost() const;

private:
    void Connect();
    struct TImpl;
    TTeamSetting mSetting;
    QString mConnectionName;
    std::unique_ptr<TImpl> mImpl;
};
