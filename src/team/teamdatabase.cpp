/*
 * Wraps one named Qt SQL PostgreSQL connection to the team tables. Connect opens it, Open also
 * checks the schema version, and Migrate brings the tables up. The send methods insert purchases,
 * sales and presence rows through statements prepared once per connection, and a conflicting
 * duplicate inserts nothing and returns false. The read methods map rows back into records. Each
 * failure is thrown as an ETeamError whose fault sorts it into kinds such as unreachable, refused,
 * missing schema or bad record.
 */
#include "teamdatabase.h"

#include "teamschema.h"
#include "windows1252.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <libpq-fe.h>

#include <map>

namespace {

// Local wall time as the purchase file and the market file keep it; sent as text so that no
// time zone of the driver or the server moves it.
constexpr char TimeFormat[] = "yyyy-MM-dd HH:mm:ss.zzz";
// The to_char pattern giving the same layout as TimeFormat, so Purchases can read bought_at back
// with QDateTime::fromString and TimeFormat.
constexpr char ServerTimeFormat[] = "YYYY-MM-DD HH24:MI:SS.MS";

// A moment (timestamptz) read as UTC text, so that no time zone of the driver moves it.
QString UtcText(const char* aColumn)
{
    // The column is converted to UTC on the server and written with a trailing Z, which
    // FromUtcText needs to read it as UTC.
    return QStringLiteral("to_char(%1 AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')").arg(QLatin1String(aColumn));
}

QDateTime FromUtcText(const QVariant& aValue)
{
    // The Z suffix makes Qt parse the text as UTC; toLocalTime then shows the same moment in the
    // desk's zone.
    return QDateTime::fromString(aValue.toString(), Qt::ISODateWithMs).toLocalTime();
}

QString FirstLine(const QString& aText)
{
    // Keeps only the first line, with inner whitespace runs collapsed: "  ERROR:  bad value\n
    // DETAIL: x" becomes "ERROR: bad value".
    return aText.trimmed().section('\n', 0, 0).simplified();
}

// The driver sends a null QString as NULL; an empty text is an empty text.
QString Text(const QString& aText)
{
    // Turning a null QString into an empty one makes the columns receive '' rather than NULL.
    return aText.isNull() ? QString("") : aText;
}

QString Text(const QByteArray& aWireText)
{
    // Wire bytes are decoded as Windows-1252 before the null check above applies.
    return Text(FromWindows1252(aWireText));
}

template <typename T>
QVariant Nullable(const std::optional<T>& aValue)
{
    // An empty optional binds a null QVariant typed as T, so the driver sends SQL NULL instead of
    // an untyped invalid value.
    return aValue ? QVariant::fromValue(*aValue) : QVariant(QMetaType::fromType<T>());
}

// The columns a purchase and a sale share, in the order the statements below name them.
constexpr char LineColumns[] = "auction, auction_short, clock_nr, lot_nr, check_id, reference, buyer_nr,"
                               " vessel, species, size, quality, presentation, boxes, weight_tenths, price";
// The placeholders must match LineColumns in count and order, because both INSERTs pair them by
// position.
constexpr char LineValues[] = ":auction, :auction_short, :clock_nr, :lot_nr, :check_id, :reference, :buyer_nr,"
                              " :vessel, :species, :size, :quality, :presentation, :boxes, :weight_tenths, :price";

void BindLine(QSqlQuery& aQuery, const TSaleRecord& aLine)
{
    // Bound as local wall text; each statement casts :time to timestamp (without zone), so no zone
    // shift applies.
    aQuery.bindValue(":time", aLine.Time.toString(TimeFormat));
    aQuery.bindValue(":auction", Text(aLine.AuctionName));
    aQuery.bindValue(":auction_short", Text(aLine.AuctionShortName));
    aQuery.bindValue(":clock_nr", aLine.ClockNr);
    aQuery.bindValue(":lot_nr", aLine.LotNumber);
    aQuery.bindValue(":check_id", Text(aLine.CheckID));
    aQuery.bindValue(":reference", Text(aLine.Reference));
    aQuery.bindValue(":buyer_nr", Text(aLine.BuyerNr));
    aQuery.bindValue(":vessel", Text(aLine.Vessel));
    aQuery.bindValue(":species", Text(aLine.Species));
    aQuery.bindValue(":size", Text(aLine.Size));
    aQuery.bindValue(":quality", Text(aLine.Quality));
    aQuery.bindValue(":presentation", Text(aLine.Presentation));
    aQuery.bindValue(":boxes", aLine.Boxes);
    // Widened to 64 bits so the driver binds a bigint-sized integer.
    aQuery.bindValue(":weight_tenths", qint64(aLine.WeightTenths));
    aQuery.bindValue(":price", aLine.Price);
}

// A line the server would refuse for good: the caller drops it instead of sending it forever.
void CheckLine(const TSaleRecord& aLine, const char* aWhat)
{
    // Runs before any statement is prepared, so a line missing its time, hall or reference throws
    // BadRecord without a round trip.
    if (!aLine.Time.isValid() || aLine.Reference.isEmpty() || aLine.AuctionName.isEmpty())
        throw ETeamError(TTeamFault::BadRecord, QStringLiteral("A %1 without a time, a hall or a reference cannot be shared")
                                                    .arg(QLatin1String(aWhat)));
}

const char* UnitName(TWatchOrder::TUnit aUnit)
{
    // No default branch: Boxes, and any value outside the enum, fall through to "boxes".
    switch (aUnit) {
    case TWatchOrder::TUnit::Kilograms:
        return "kilograms";
    case TWatchOrder::TUnit::Lots:
        return "lots";
    case TWatchOrder::TUnit::Boxes:
        break;
    }
    return "boxes";
}

TWatchOrder::TUnit UnitOf(const QString& aName)
{
    // The inverse of UnitName; any other text, including an empty value read from NULL, counts as
    // Boxes.
    if (aName == QLatin1String("kilograms"))
        return TWatchOrder::TUnit::Kilograms;
    if (aName == QLatin1String("lots"))
        return TWatchOrder::TUnit::Lots;
    return TWatchOrder::TUnit::Boxes;
}

PGconn* ConnectionOf(const QSqlDriver* aDriver)
{
    // No driver, or a handle of another type, yields nullptr, so Socket and LineLost degrade to -1
    // and false.
    const QVariant handle = aDriver ? aDriver->handle() : QVariant();
    // The driver names the type as the compiler saw it: the struct behind libpq's typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds the PGconn pointer itself; constData points at that pointer, hence the
    // single dereference.
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

// Only the first line of the text becomes what(), so the message fits one line in a log or on the
// console.
ETeamError::ETeamError(TTeamFault aFault, const QString& aLine)
    : std::runtime_error(FirstLine(aLine).toStdString()), mFault(aFault)
{
}

ETeamError ETeamError::OfConnect(const QSqlError& aError, const QString& aWhere)
{
    // libpq gives no error code for a failed connection, only its message; its first line says
    // what happened and where (it never holds the password).
    const QString reason = FirstLine(aError.databaseText().isEmpty() ? aError.text() : aError.databaseText());
    // Lowercased once so each phrase test below ignores letter case.
    const QString lower = reason.toLower();
    const auto has = [&lower](const char* aWords) { return lower.contains(QLatin1String(aWords)); };
    TTeamFault fault = TTeamFault::Other;
    QString what = QStringLiteral("The team server cannot be used");
    // Tests run in order and the first match wins: "FATAL: password authentication failed for user
    // ..." becomes WrongPassword with "The team server refused the password from ~/.pgpass
    // (where): FATAL: ...".
    if (has("password authentication failed")) {
        fault = TTeamFault::WrongPassword;
        what = QStringLiteral("The team server refused the password from ~/.pgpass");
    } else if (has("no password supplied")) {
        fault = TTeamFault::NoPassword;
        what = QStringLiteral("The team server wants a password and ~/.pgpass has none for it");
    } else if (has("database \"") && has("does not exist")) {
        fault = TTeamFault::UnknownDatabase;
        what = QStringLiteral("The team server has no such database");
    } else if (has("role \"") && has("does not exist")) {
        fault = TTeamFault::Refused;
        what = QStringLiteral("The team server knows no such login");
    } else if (has("no pg_hba.conf entry") || has("permission denied")) {
        fault = TTeamFault::Refused;
        what = QStringLiteral("The team server refused the login");
    } else if (has("definition of service") || has("service file")) {
        fault = TTeamFault::Setting;
        what = QStringLiteral("The team database service is not defined");
    } else if (has("connection refused") || has("could not connect") || has("could not translate host name")
               || has("timeout expired") || has("no route to host") || has("network is unreachable")
               || has("no such file or directory") || has("server closed the connection")) {
        fault = TTeamFault::Unreachable;
        what = QStringLiteral("The team server does not answer");
    }
    // The form is "what (where): reason", where aWhere is the setting's display text.
    return ETeamError(fault, QStringLiteral("%1 (%2): %3").arg(what, aWhere, reason));
}

ETeamError ETeamError::OfQuery(const QSqlError& aError, const QString& aWhat)
{
    // SQLSTATE classes: 08 is a connection exception and 57P an operator intervention such as a
    // server shutdown, so both mean the server is out of reach.
    const QString state = aError.nativeErrorCode();
    const QString reason = FirstLine(aError.databaseText().isEmpty() ? aError.text() : aError.databaseText());
    TTeamFault fault = TTeamFault::Other;
    // Without a SQLSTATE, the message text is the only sign of a dropped connection.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) || aError.type() == QSqlError::ConnectionError
        || (state.isEmpty() && (reason.contains(QLatin1String("server closed the connection"))
                                || reason.contains(QLatin1String("no connection to the server")))))
        fault = TTeamFault::Unreachable;
    else if (state == QLatin1String("42501") || state == QLatin1String("23503"))
        // 23503: a login that is no desk of the firm (made by hand, not by team-db-init); its
        // rows are good and go once the administrator adds the desk.
        fault = TTeamFault::Refused;
    else if (state == QLatin1String("3F000") || state == QLatin1String("42P01"))
        fault = TTeamFault::NoSchema;
    else if (state.startsWith(QLatin1String("22")) || state == QLatin1String("23502") || state == QLatin1String("23514"))
        fault = TTeamFault::BadRecord;
    // Prefixed with the action, e.g. "Team database, sending a sale: ERROR: ...".
    return ETeamError(fault, QStringLiteral("Team database, %1: %2").arg(aWhat, reason));
}

QString ETeamError::NewerSchemaText(int aFound)
{
    // Shared text for a schema newer than TeamSchema::Version, used by Open and available to
    // callers.
    return QStringLiteral("The team database has tables of version %1, made by a newer program; this one knows up to "
                          "version %2 and leaves them alone")
        .arg(aFound)
        .arg(TeamSchema::Version);
}

struct TTeamDatabase::TImpl
{
    // A handle on the registered connection; Close resets the whole TImpl before removeDatabase,
    // so no copy is left in use.
    QSqlDatabase Database;
    // The sends, prepared once a connection: a backlog of thousands costs one round trip a row.
    std::map<QString, QSqlQuery> Kept;

    // Keyed by the full statement text, so each send method prepares its statement once and reuses
    // it on later calls.
    QSqlQuery& PrepareKept(const QString& aStatement, const QString& aWhat)
    {
        const auto found = Kept.find(aStatement);
        if (found != Kept.end())
            return found->second;
        // Prepare throws before emplace, so a failed prepare leaves no entry. References stay
        // valid because std::map nodes never move on insert.
        return Kept.emplace(aStatement, Prepare(aStatement, aWhat)).first->second;
    }

    // Prepares a fresh query on each call; the reads and order writes use this and keep nothing.
    QSqlQuery Prepare(const QString& aStatement, const QString& aWhat) const
    {
        QSqlQuery query(Database);
        // A failed prepare is classified like a failed execution, so a missing table still reads
        // as NoSchema.
        if (!query.prepare(aStatement))
            throw ETeamError::OfQuery(query.lastError(), aWhat);
        return query;
    }
    static void Run(QSqlQuery& aQuery, const QString& aWhat)
    {
        // Leaves the result positioned before its first row; callers use next() to reach it.
        if (!aQuery.exec())
            throw ETeamError::OfQuery(aQuery.lastError(), aWhat);
    }
};

TTeamDatabase::TTeamDatabase(TTeamSetting aSetting, QString aConnectionName)
    : mSetting(std::move(aSetting)), mConnectionName(std::move(aConnectionName))
{
    // A unique name keeps each object's Qt connection separate, since addDatabase with an existing
    // name replaces that connection.
    if (mConnectionName.isEmpty())
        mConnectionName = "team-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TTeamDatabase::~TTeamDatabase()
{
    // Releases the named connection when the object ends.
    Close();
}

bool TTeamDatabase::IsOpen() const
{
    return mImpl && mImpl->Database.isOpen();
}

void TTeamDatabase::Close()
{
    if (!mImpl)
        return;
    // The prepared queries go first, then the connection, then the QSqlDatabase copy. Qt's
    // removeDatabase warns that the connection is still in use if queries or copies remain.
    mImpl->Kept.clear();
    mImpl->Database.close();
    mImpl.reset();
    QSqlDatabase::removeDatabase(mConnectionName);
}

QSqlDriver* TTeamDatabase::Driver() const
{
    return mImpl ? mImpl->Database.driver() : nullptr;
}

int TTeamDatabase::Socket() const
{
    PGconn* connection = ConnectionOf(Driver());
    // -1 when not connected or when the driver exposes no libpq handle.
    return connection ? PQsocket(connection) : -1;
}

bool TTeamDatabase::LineLost() const
{
    PGconn* connection = ConnectionOf(Driver());
    // Only a libpq connection in the bad state counts as lost; no connection at all reports false.
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

void TTeamDatabase::Connect()
{
    // Each Connect starts from scratch, so a reconnect also drops the statements kept for the
    // previous session.
    Close();
    // An empty setting gets a plain "not set" text; any other invalid one reports the setting's
    // own error.
    if (!mSetting.IsValid())
        throw ETeamError(TTeamFault::Setting, mSetting.IsEmpty() ? QStringLiteral("No team database is set") : mSetting.Error());
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw ETeamError(TTeamFault::Other, QStringLiteral("The PostgreSQL driver of Qt SQL is missing (Debian package libqt6sql6-psql)"));
    mImpl = std::make_unique<TImpl>();
    mImpl->Database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), mConnectionName);
    // Host, database and the rest come from the setting as libpq options; the password is expected
    // to come from ~/.pgpass.
    mImpl->Database.setConnectOptions(mSetting.ConnectOptions());
    if (!mImpl->Database.open()) {
        // Copied before Close, which destroys the database the error belongs to.
        const QSqlError error = mImpl->Database.lastError();
        Close();
        throw ETeamError::OfConnect(error, mSetting.Display());
    }
}

void TTeamDatabase::Open()
{
    Connect();
    try {
        // Version 0 means no team tables at all; a lower version asks for team-db-init, a higher
        // one is left alone.
        const int version = TeamSchema::ServerVersion(mImpl->Database);
        if (version == 0)
            throw ETeamError(TTeamFault::NoSchema, QStringLiteral("The team database (%1) has no team tables; "
                                                                  "scripts/team-db-init makes them").arg(mSetting.Display()));
        if (version < TeamSchema::Version)
            throw ETeamError(TTeamFault::OlderSchema, QStringLiteral("The team database has tables of version %1, this "
                                                                     "program needs %2; scripts/team-db-init brings them up")
                                                          .arg(version).arg(TeamSchema::Version));
        if (version > TeamSchema::Version)
            throw ETeamError(TTeamFault::NewerSchema, ETeamError::NewerSchemaText(version));
    } catch (...) {
        // Any failure, including a query error inside ServerVersion, closes again, so a desk never
        // keeps a connection to tables that don't fit.
        Close();
        throw;
    }
}

int TTeamDatabase::Migrate()
{
    Connect();
    // Returns the version found before migrating; quayteam compares it with TeamSchema::Version to
    // say whether anything changed.
    return TeamSchema::Migrate(mImpl->Database);
}

void TTeamDatabase::Begin()
{
    const QString what = QStringLiteral("starting a transaction");
    // The transaction must be open first: SET LOCAL only lasts until the transaction ends.
    if (!mImpl->Database.transaction())
        throw ETeamError::OfQuery(mImpl->Database.lastError(), what);
    // The desk forgets what a commit stored: it must be on the server's disk by then, also on a
    // server set to answer sooner (synchronous_commit off loses acknowledged rows in a crash).
    QSqlQuery query(mImpl->Database);
    if (!query.exec(QStringLiteral("SET LOCAL synchronous_commit TO on")))
        throw ETeamError::OfQuery(query.lastError(), what);
}

void TTeamDatabase::Commit()
{
    if (!mImpl->Database.commit())
        throw ETeamError::OfQuery(mImpl->Database.lastError(), QStringLiteral("committing"));
}

void TTeamDatabase::Rollback()
{
    if (!mImpl->Database.rollback())
        throw ETeamError::OfQuery(mImpl->Database.lastError(), QStringLiteral("rolling back"));
}

QString TTeamDatabase::Login() const
{
    // Prepared fresh rather than kept, as it runs rarely.
    QSqlQuery query = mImpl->Prepare(QStringLiteral("SELECT current_user"), QStringLiteral("login"));
    TImpl::Run(query, QStringLiteral("login"));
    // An empty QString when the server returns no row.
    return query.next() ? query.value(0).toString() : QString();
}

// Returns true when a row went in; a purchase already stored for the same auction, day and
// reference inserts nothing and returns false, so a resend is harmless.
bool TTeamDatabase::SendPurchase(const TTeamPurchase& aPurchase)
{
    CheckLine(aPurchase.Line, "purchase");
    const QString what = QStringLiteral("sending a purchase");
    QSqlQuery& query = mImpl->PrepareKept(
        QStringLiteral("INSERT INTO quaydesk.purchase (desk_login, bought_at, %1, order_id)"
                       " VALUES (current_user, CAST(:time AS timestamp), %2, :order_id)"
                       " ON CONFLICT (auction, day, reference) DO NOTHING RETURNING id")
            .arg(QLatin1String(LineColumns), QLatin1String(LineValues)),
        what);
    // BindLine binds :time and the shared line columns; :order_id is the only purchase-only value.
    BindLine(query, aPurchase.Line);
    // A purchase without an order stores NULL in order_id.
    query.bindValue(":order_id", Nullable(aPurchase.OrderId));
    TImpl::Run(query, what);
    // RETURNING id yields a row only for a real insert.
    return query.next();
}

bool TTeamDatabase::SendSale(const TSaleRecord& aSale)
{
    // Same rules as SendPurchase, with sent_by and sold_at in place of desk_login and bought_at.
    CheckLine(aSale, "sale");
    const QString what = QStringLiteral("sending a sale");
    QSqlQuery& query = mImpl->PrepareKept(
        QStringLiteral("INSERT INTO quaydesk.sale (sent_by, sold_at, %1)"
                       " VALUES (current_user, CAST(:time AS timestamp), %2)"
                       " ON CONFLICT (auction, day, reference) DO NOTHING RETURNING id")
            .arg(QLatin1String(LineColumns), QLatin1String(LineValues)),
        what);
    BindLine(query, aSale);
    TImpl::Run(query, what);
    return query.next();
}

bool TTeamDatabase::SendPresence(const TTeamPresence& aPresence)
{
    // Only the time is required; place and host may be empty and are stored as ''.
    if (!aPresence.Since.isValid())
        throw ETeamError(TTeamFault::BadRecord, QStringLiteral("A presence without a time cannot be shared"));
    const QString what = QStringLiteral("sending the desk's presence");
    QSqlQuery& query = mImpl->PrepareKept(
        QStringLiteral("INSERT INTO quaydesk.presence (desk_login, since, online, place, host)"
                       " VALUES (current_user, CAST(:since AS timestamptz), :online, :place, :host)"
                       " ON CONFLICT (desk_login, since) DO NOTHING RETURNING 1"),
        what);
    // Converting to a fixed offset equal to its own makes the ISO text carry that offset, so the
    // timestamptz cast keeps the same moment whatever zone the server uses.
    query.bindValue(":since", aPresence.Since.toOffsetFromUtc(aPresence.Since.offsetFromUtc()).toString(Qt::ISODateWithMs));
    query.bindValue(":online", aPresence.Online);
    query.bindValue(":place", Text(aPresence.Place));
    query.bindValue(":host", Text(aPresence.Host));
    TImpl::Run(query, what);
    // RETURNING 1 gives a row only for a new (desk_login, since) pair; a repeat returns false.
    return query.next();
}

QList<TTeamPurchase> TTeamDatabase::Purchases(const QDate& aFrom, qint64 aAfterId)
{
    const QString what = QStringLiteral("reading the firm's purchases");
    QSqlQuery query = mImpl->Prepare(
        QStringLiteral("SELECT id, desk_login, to_char(bought_at, '%1'), %2, order_id FROM quaydesk.purchase"
                       " WHERE day >= CAST(:from AS date) AND id > :after ORDER BY id")
            .arg(QLatin1String(ServerTimeFormat), QLatin1String(LineColumns)),
        what);
    // Forward-only, because the rows are read once in order.
    query.setForwardOnly(true);
    query.bindValue(":from", aFrom.toString(Qt::ISODate));
    // Rows come ordered by id after aAfterId, so the caller can pass the last Id it got to fetch
    // only newer rows. With aAfterId 120 and ids 121 and 125 stored, both are returned and 125 is
    // the next value.
    query.bindValue(":after", aAfterId);
    TImpl::Run(query, what);
    QList<TTeamPurchase> purchases;
    while (query.next()) {
        TTeamPurchase purchase;
        purchase.Id = query.value(0).toLongLong();
        purchase.DeskLogin = query.value(1).toString();
        TSaleRecord& line = purchase.Line;
        // Parsed with TimeFormat, the layout ServerTimeFormat produced, as local wall time.
        line.Time = QDateTime::fromString(query.value(2).toString(), TimeFormat);
        // Text columns go back into the record's Windows-1252 byte form.
        const auto wire = [&query](int aColumn) { return ToWindows1252(query.value(aColumn).toString()); };
        line.AuctionName = wire(3);
        line.AuctionShortName = wire(4);
        line.ClockNr = query.value(5).toInt();
        line.LotNumber = query.value(6).toInt();
        line.CheckID = wire(7);
        line.Reference = wire(8);
        line.BuyerNr = wire(9);
        line.Vessel = wire(10);
        line.Species = wire(11);
        line.Size = wire(12);
        line.Quality = wire(13);
        line.Presentation = wire(14);
        line.Boxes = query.value(15).toInt();
        line.WeightTenths = query.value(16).toLongLong();
        line.Price = query.value(17).toInt();
        // Every purchase read here is marked Own.
        line.Own = true;
        // A NULL order_id leaves OrderId empty.
        if (!query.value(18).isNull())
            purchase.OrderId = query.value(18).toLongLong();
        purchases.append(purchase);
    }
    return purchases;
}

QList<TTeamPresence> TTeamDatabase::Presence()
{
    const QString what = QStringLiteral("reading the desks' presence");
    // LineUp tells whether the desk's login has a session on this database right now, whatever its
    // last stored presence says.
    QSqlQuery query = mImpl->Prepare(
        QStringLiteral("SELECT p.desk_login, %1, p.online, p.place, p.host,"
                       " EXISTS (SELECT FROM pg_stat_activity a WHERE a.usename::text = p.desk_login"
                       "  AND a.datname = current_database())"
                       " FROM quaydesk.presence_now p ORDER BY p.desk_login")
            .arg(UtcText("p.since")),
        what);
    TImpl::Run(query, what);
    QList<TTeamPresence> rows;
    while (query.next()) {
        TTeamPresence row;
        row.DeskLogin = query.value(0).toString();
        // Empty text (a NULL since) gives an invalid QDateTime.
        row.Since = FromUtcText(query.value(1));
        row.Online = query.value(2).toBool();
        row.Place = query.value(3).toString();
        row.Host = query.value(4).toString();
        row.LineUp = query.value(5).toBool();
        rows.append(row);
    }
    return rows;
}

QList<TTeamOrder> TTeamDatabase::Orders()
{
    const QString what = QStringLiteral("reading the orders");
    QSqlQuery query = mImpl->Prepare(
        QStringLiteral("SELECT id, name, species, size, quality, presentation, vessel, auction, limit_price, lot_cap,"
                       " lot_cap_boxes, unit, total, last_box_may_pass, to_char(since, 'YYYY-MM-DD'),"
                       " to_char(until, 'YYYY-MM-DD'), budget, sub_buyer, active, made_by, %1, changed_by, %2"
                       " FROM quaydesk.team_order ORDER BY id")
            .arg(UtcText("made_at"), UtcText("changed_at")),
        what);
    TImpl::Run(query, what);
    QList<TTeamOrder> orders;
    while (query.next()) {
        TTeamOrder order;
        order.Id = query.value(0).toLongLong();
        TWatchRule& rule = order.Rule;
        // The rule's Id is the order id narrowed to int.
        rule.Id = static_cast<int>(order.Id);
        rule.Name = query.value(1).toString();
        rule.Species = query.value(2).toString();
        rule.Size = query.value(3).toString();
        rule.Quality = query.value(4).toString();
        rule.Presentation = query.value(5).toString();
        rule.Vessel = query.value(6).toString();
        rule.Auction = query.value(7).toString();
        if (!query.value(8).isNull())
            rule.LimitPrice = query.value(8).toInt();
        // Any other lot_cap, such as "none", leaves rule.Amount unset. A boxes cap stored as 0
        // becomes 1.
        const QString cap = query.value(9).toString();
        if (cap == QLatin1String("whole_lot"))
            rule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 1};
        else if (cap == QLatin1String("boxes"))
            rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, std::max(1, query.value(10).toInt())};
        TWatchOrder watchOrder;
        watchOrder.Unit = UnitOf(query.value(11).toString());
        watchOrder.Total = query.value(12).toInt();
        watchOrder.LastBoxMayPass = query.value(13).toBool();
        // The date goes over as ISO text, so no time zone touches it.
        watchOrder.Since = QDate::fromString(query.value(14).toString(), Qt::ISODate);
        if (!query.value(15).isNull())
            watchOrder.Until = QDate::fromString(query.value(15).toString(), Qt::ISODate);
        if (!query.value(16).isNull())
            watchOrder.Budget = query.value(16).toLongLong();
        // Every team order gets an Order, matching WriteOrder's demand for a total.
        rule.Order = watchOrder;
        if (!query.value(17).isNull())
            rule.SubBuyer = query.value(17).toInt();
        rule.Active = query.value(18).toBool();
        // Orders read from the team tables never buy automatically, whatever the stored row holds.
        rule.AutoBuy = false;
        order.MadeBy = query.value(19).toString();
        order.MadeAt = FromUtcText(query.value(20));
        order.ChangedBy = query.value(21).toString();
        order.ChangedAt = FromUtcText(query.value(22));
        orders.append(order);
    }
    return orders;
}

qint64 TTeamDatabase::WriteOrder(const TTeamOrder& aOrder)
{
    const TWatchRule& rule = aOrder.Rule;
    // A rule without an Order is refused before any statement is prepared.
    if (!rule.Order)
        throw ETeamError(TTeamFault::BadRecord, QStringLiteral("A shared order needs a total"));
    const QString what = QStringLiteral("writing an order");
    // A NULL :since falls back to the server's current_date.
    constexpr char Values[] =
        ":name, :species, :size, :quality, :presentation, :vessel, :auction, :limit_price, :lot_cap, :lot_cap_boxes,"
        " :unit, :total, :last_box_may_pass, COALESCE(CAST(:since AS date), current_date), CAST(:until AS date),"
        " :budget, :sub_buyer, :active";
    constexpr char Columns[] = "name, species, size, quality, presentation, vessel, auction, limit_price, lot_cap,"
                               " lot_cap_boxes, unit, total, last_box_may_pass, since, until, budget, sub_buyer, active";
    // Id 0 inserts; any other Id updates that row. Both return the id, which stays the same on
    // update.
    QSqlQuery query = mImpl->Prepare(
        aOrder.Id == 0 ? QStringLiteral("INSERT INTO quaydesk.team_order (%1) VALUES (%2) RETURNING id")
                             .arg(QLatin1String(Columns), QLatin1String(Values))
                       : QStringLiteral("UPDATE quaydesk.team_order SET (%1) = ROW(%2) WHERE id = :id RETURNING id")
                             .arg(QLatin1String(Columns), QLatin1String(Values)),
        what);
    const TWatchOrder& order = *rule.Order;
    query.bindValue(":name", Text(rule.Name));
    query.bindValue(":species", Text(rule.Species));
    query.bindValue(":size", Text(rule.Size));
    query.bindValue(":quality", Text(rule.Quality));
    query.bindValue(":presentation", Text(rule.Presentation));
    query.bindValue(":vessel", Text(rule.Vessel));
    query.bindValue(":auction", Text(rule.Auction));
    query.bindValue(":limit_price", Nullable(rule.LimitPrice));
    // The inverse of the reading in Orders: no Amount stores "none".
    query.bindValue(":lot_cap", !rule.Amount ? QStringLiteral("none")
                                : rule.Amount->Kind == TWatchAmount::TKind::WholeLot ? QStringLiteral("whole_lot")
                                                                                       : QStringLiteral("boxes"));
    // 0 for any cap other than a boxes count.
    query.bindValue(":lot_cap_boxes", rule.Amount && rule.Amount->Kind == TWatchAmount::TKind::Boxes ? rule.Amount->Boxes : 0);
    query.bindValue(":unit", QLatin1String(UnitName(order.Unit)));
    query.bindValue(":total", order.Total);
    query.bindValue(":last_box_may_pass", order.LastBoxMayPass);
    // An invalid Since binds a typed NULL, so the COALESCE in Values stores current_date.
    query.bindValue(":since", order.Since.isValid() ? QVariant(order.Since.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>()));
    query.bindValue(":until", order.Until ? QVariant(order.Until->toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>()));
    query.bindValue(":budget", Nullable(order.Budget));
    query.bindValue(":sub_buyer", Nullable(rule.SubBuyer));
    query.bindValue(":active", rule.Active);
    if (aOrder.Id != 0)
        query.bindValue(":id", aOrder.Id);
    TImpl::Run(query, what);
    // An UPDATE of an id that no longer exists returns no row; that is reported as BadRecord
    // naming the id.
    if (!query.next())
        throw ETeamError(TTeamFault::BadRecord, QStringLiteral("The team database has no order %1").arg(aOrder.Id));
    return query.value(0).toLongLong();
}

void TTeamDatabase::RemoveOrder(qint64 aId)
{
    const QString what = QStringLiteral("removing an order");
    // Deleting an id that no row has is not an error: the statement simply affects nothing.
    QSqlQuery query = mImpl->Prepare(QStringLiteral("DELETE FROM quaydesk.team_order WHERE id = :id"), what);
    query.bindValue(":id", aId);
    TImpl::Run(query, what);
}

void TTeamDatabase::Listen()
{
    QSqlDriver* driver = mImpl->Database.driver();
    // Each channel is subscribed in turn; a failure throws at once, leaving any earlier
    // subscription in place.
    for (const char* channel : {TeamSchema::PurchaseChannel, TeamSchema::OrdersChannel}) {
        if (!driver->subscribeToNotification(QLatin1String(channel)))
            throw ETeamError::OfQuery(driver->lastError(), QStringLiteral("listening for %1").arg(QLatin1String(channel)));
    }
}
