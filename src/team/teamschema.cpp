#include "teamschema.h"

#include "teamdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace TeamSchema {

namespace {

// What a purchase line and a sale have in common: the transaction as the wire gave it.
#define LINE_COLUMNS \
    " auction text NOT NULL, auction_short text NOT NULL DEFAULT ''," \
    " clock_nr integer NOT NULL, lot_nr integer NOT NULL DEFAULT 0, check_id text NOT NULL DEFAULT ''," \
    " reference text NOT NULL CHECK (reference <> '')," \
    " buyer_nr text NOT NULL DEFAULT ''," \
    " vessel text NOT NULL DEFAULT '', species text NOT NULL DEFAULT '', size text NOT NULL DEFAULT ''," \
    " quality text NOT NULL DEFAULT '', presentation text NOT NULL DEFAULT ''," \
    " boxes integer NOT NULL CHECK (boxes >= 0), weight_tenths bigint NOT NULL DEFAULT 0 CHECK (weight_tenths >= 0)," \
    " price integer NOT NULL,"

// Version 1: desks, orders, purchases, pooled sales and presence, with the two group roles.
const char* const VersionOneStatements[] = {
    "CREATE SCHEMA quaydesk",
    "CREATE TABLE quaydesk.schema_version (version integer NOT NULL)",
    "INSERT INTO quaydesk.schema_version (version) VALUES (0)",
    // The group roles carry the database's name: roles belong to the whole server.
    "CREATE FUNCTION quaydesk.role_name(p_kind text) RETURNS name LANGUAGE sql STABLE"
    " AS $$ SELECT (current_database() || '_' || p_kind)::name $$",
    "DO $$ DECLARE r name; BEGIN"
    " FOREACH r IN ARRAY ARRAY[quaydesk.role_name('buyer'), quaydesk.role_name('office')] LOOP"
    "  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = r) THEN EXECUTE format('CREATE ROLE %I NOLOGIN', r); END IF;"
    " END LOOP;"
    " EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());"
    " EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I, %I', current_database(),"
    "  quaydesk.role_name('buyer'), quaydesk.role_name('office'));"
    " END $$",

    // A desk is one login of the firm: the database user its purchases are kept under.
    "CREATE TABLE quaydesk.desk ("
    " login text PRIMARY KEY,"
    " title text NOT NULL DEFAULT '',"
    " created_at timestamptz NOT NULL DEFAULT now())",

    // The firm's orders, as a desk's watch rule with an order holds them; written by the office.
    "CREATE TABLE quaydesk.team_order ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " name text NOT NULL DEFAULT '',"
    " species text NOT NULL DEFAULT '', size text NOT NULL DEFAULT '', quality text NOT NULL DEFAULT '',"
    " presentation text NOT NULL DEFAULT '', vessel text NOT NULL DEFAULT '', auction text NOT NULL DEFAULT '',"
    " limit_price integer CHECK (limit_price > 0),"
    " lot_cap text NOT NULL DEFAULT 'none' CHECK (lot_cap IN ('none', 'boxes', 'whole_lot')),"
    " lot_cap_boxes integer NOT NULL DEFAULT 0 CHECK (lot_cap_boxes >= 0),"
    " unit text NOT NULL CHECK (unit IN ('boxes', 'kilograms', 'lots')),"
    " total integer NOT NULL CHECK (total BETWEEN 1 AND 1000000),"
    " last_box_may_pass boolean NOT NULL DEFAULT false,"
    " since date NOT NULL DEFAULT current_date,"
    " until date,"
    " budget bigint CHECK (budget >= 0),"
    " sub_buyer integer,"
    " active boolean NOT NULL DEFAULT true,"
    " made_by text NOT NULL DEFAULT current_user, made_at timestamptz NOT NULL DEFAULT now(),"
    " changed_by text NOT NULL DEFAULT current_user, changed_at timestamptz NOT NULL DEFAULT now())",
    // Who made and who last changed an order is the database's word, not the writer's.
    "CREATE FUNCTION quaydesk.stamp_order() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    " IF TG_OP = 'INSERT' THEN NEW.made_by := current_user; NEW.made_at := now();"
    " ELSE NEW.made_by := OLD.made_by; NEW.made_at := OLD.made_at; END IF;"
    " NEW.changed_by := current_user; NEW.changed_at := now(); RETURN NEW; END $$",
    "CREATE TRIGGER team_order_stamp BEFORE INSERT OR UPDATE ON quaydesk.team_order"
    " FOR EACH ROW EXECUTE FUNCTION quaydesk.stamp_order()",
    "CREATE FUNCTION quaydesk.notify_orders() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    " PERFORM pg_notify('quaydesk_orders', ''); RETURN NULL; END $$",
    "CREATE TRIGGER team_order_notify AFTER INSERT OR UPDATE OR DELETE ON quaydesk.team_order"
    " FOR EACH STATEMENT EXECUTE FUNCTION quaydesk.notify_orders()",

    // Every own purchase line of every desk. The hall's reference names a transaction within its
    // hall and day: a resend of the same line is no new purchase. Times are the desk's local wall
    // time, as in its purchase file.
    "CREATE TABLE quaydesk.purchase ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " desk_login text NOT NULL DEFAULT current_user REFERENCES quaydesk.desk (login),"
    " bought_at timestamp(3) NOT NULL,"
    " day date GENERATED ALWAYS AS (bought_at::date) STORED,"
    LINE_COLUMNS
    " order_id bigint,"
    " received_at timestamptz NOT NULL DEFAULT now(),"
    " UNIQUE (auction, day, reference))",
    "CREATE INDEX purchase_day ON quaydesk.purchase (day, desk_login)",
    "CREATE FUNCTION quaydesk.notify_purchase() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    " PERFORM pg_notify('quaydesk_purchase', NEW.id::text); RETURN NULL; END $$",
    "CREATE TRIGGER purchase_notify AFTER INSERT ON quaydesk.purchase"
    " FOR EACH ROW EXECUTE FUNCTION quaydesk.notify_purchase()",

    // The market memory of all desks: one row per sale, whichever desks saw it.
    "CREATE TABLE quaydesk.sale ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " sold_at timestamp(3) NOT NULL,"
    " day date GENERATED ALWAYS AS (sold_at::date) STORED,"
    LINE_COLUMNS
    " sent_by text NOT NULL DEFAULT current_user,"
    " received_at timestamptz NOT NULL DEFAULT now(),"
    " UNIQUE (auction, day, reference))",
    "CREATE INDEX sale_day ON quaydesk.sale (day, species, size, quality)",

    // Which desk logged in or out, where and when; the last row of a desk is where it is now.
    "CREATE TABLE quaydesk.presence ("
    " desk_login text NOT NULL DEFAULT current_user REFERENCES quaydesk.desk (login),"
    " since timestamptz(3) NOT NULL,"
    " online boolean NOT NULL,"
    " place text NOT NULL DEFAULT '',"
    " host text NOT NULL DEFAULT '',"
    " PRIMARY KEY (desk_login, since))",
    "CREATE VIEW quaydesk.presence_now WITH (security_invoker = true) AS"
    " SELECT DISTINCT ON (desk_login) desk_login, since, online, place, host"
    " FROM quaydesk.presence ORDER BY desk_login, since DESC",

    // Everyone of the firm reads everything; a desk writes only under its own login.
    "ALTER TABLE quaydesk.purchase ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY purchase_read ON quaydesk.purchase FOR SELECT USING (true)",
    "CREATE POLICY purchase_own ON quaydesk.purchase FOR INSERT WITH CHECK (desk_login = current_user)",
    "ALTER TABLE quaydesk.presence ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY presence_read ON quaydesk.presence FOR SELECT USING (true)",
    "CREATE POLICY presence_own ON quaydesk.presence FOR INSERT WITH CHECK (desk_login = current_user)",
    "ALTER TABLE quaydesk.sale ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY sale_read ON quaydesk.sale FOR SELECT USING (true)",
    "CREATE POLICY sale_own ON quaydesk.sale FOR INSERT WITH CHECK (sent_by = current_user)",
    "DO $$ DECLARE buyer name := quaydesk.role_name('buyer'); office name := quaydesk.role_name('office'); BEGIN"
    " EXECUTE format('GRANT USAGE ON SCHEMA quaydesk TO %I, %I', buyer, office);"
    " EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA quaydesk TO %I, %I', buyer, office);"
    " EXECUTE format('GRANT INSERT ON quaydesk.purchase, quaydesk.sale, quaydesk.presence TO %I', buyer);"
    " EXECUTE format('GRANT INSERT, UPDATE, DELETE ON quaydesk.team_order TO %I', office);"
    " END $$",

    // Logins: a role of its own, member of the firm's group role (run by whoever may create roles).
    "CREATE FUNCTION quaydesk.add_login(p_login name, p_group name) RETURNS void LANGUAGE plpgsql AS $$ BEGIN"
    " IF p_login IN (quaydesk.role_name('buyer'), quaydesk.role_name('office')) THEN"
    "  RAISE EXCEPTION 'a login cannot have the name of the firm''s group role %', p_login; END IF;"
    " IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = p_login) THEN"
    "  EXECUTE format('CREATE ROLE %I LOGIN', p_login); END IF;"
    " EXECUTE format('GRANT %I TO %I', p_group, p_login); END $$",
    "CREATE FUNCTION quaydesk.add_desk(p_login name, p_title text DEFAULT '') RETURNS void LANGUAGE plpgsql AS $$ BEGIN"
    " PERFORM quaydesk.add_login(p_login, quaydesk.role_name('buyer'));"
    " INSERT INTO quaydesk.desk (login, title) VALUES (p_login, p_title)"
    "  ON CONFLICT (login) DO UPDATE SET title = EXCLUDED.title; END $$",
    "CREATE FUNCTION quaydesk.add_office(p_login name) RETURNS void LANGUAGE plpgsql AS $$ BEGIN"
    " PERFORM quaydesk.add_login(p_login, quaydesk.role_name('office')); END $$",
    "REVOKE EXECUTE ON FUNCTION quaydesk.add_login(name, name), quaydesk.add_desk(name, text),"
    " quaydesk.add_office(name) FROM PUBLIC",
    nullptr,
};

#undef LINE_COLUMNS

// Steps[n] takes a database from version n to n + 1; each is one transaction.
const char* const* const Steps[] = {VersionOneStatements};
static_assert(std::size(Steps) == Version);

// Any number that stays the same: the advisory lock that lets one migration run at a time.
constexpr qint64 MigrationLock = 0x51554159;

QSqlQuery Run(QSqlDatabase& aDatabase, const QString& aStatement)
{
    QSqlQuery query(aDatabase);
    if (!query.exec(aStatement))
        throw ETeamError::OfQuery(query.lastError(), aStatement.left(60));
    return query;
}

} // namespace

int ServerVersion(QSqlDatabase& aDatabase)
{
    QSqlQuery present = Run(aDatabase, QStringLiteral("SELECT to_regclass('quaydesk.schema_version') IS NOT NULL"));
    if (!present.next() || !present.value(0).toBool())
        return 0;
    QSqlQuery version = Run(aDatabase, QStringLiteral("SELECT max(version) FROM quaydesk.schema_version"));
    return version.next() ? version.value(0).toInt() : 0;
}

int Migrate(QSqlDatabase& aDatabase, int aTarget)
{
    // One run at a time. The lock is the session's, taken before any transaction starts, so
    // each step's transaction begins after the previous run's commits and sees its tables.
    Run(aDatabase, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(MigrationLock));
    const auto unlock = [&aDatabase] {
        QSqlQuery(aDatabase).exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(MigrationLock));
    };
    try {
        const int found = ServerVersion(aDatabase);
        if (found > Version)
            throw ETeamError(TTeamFault::NewerSchema, ETeamError::NewerSchemaText(found));
        for (int version = found; version < aTarget; ++version) {
            Run(aDatabase, QStringLiteral("BEGIN"));
            try {
                for (const char* const* statement = Steps[version]; *statement; ++statement)
                    Run(aDatabase, QString::fromUtf8(*statement));
                Run(aDatabase, QStringLiteral("UPDATE quaydesk.schema_version SET version = %1").arg(version + 1));
                Run(aDatabase, QStringLiteral("COMMIT"));
            } catch (...) {
                QSqlQuery(aDatabase).exec(QStringLiteral("ROLLBACK"));
                throw;
            }
        }
        unlock();
        return found;
    } catch (...) {
        unlock();
        throw;
    }
}

} // namespace TeamSchema
