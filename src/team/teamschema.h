// The tables, roles and rules of a firm's team database, and the steps from each older version to
// the next. Everything lives in the schema "quaydesk" of the firm's own database; its version is
// the one row of quaydesk.schema_version (no such table: no schema yet, version 0).
//
// Roles are per database, so one server can hold several firms: "<database>_buyer" may read
// everything and insert only its own purchases, presence and sales (row-level security keyed to
// the database user); "<database>_office" reads everything and writes the orders. A desk's login
// is a role of its own, member of the buyer role, made with quaydesk.add_desk(login, title);
// an office login with quaydesk.add_office(login).
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace TeamSchema {
// The schema this build knows.
inline constexpr int Version = 1;

// The channels the triggers notify: a purchase inserted (its id as payload), orders changed.
inline constexpr char PurchaseChannel[] = "quaydesk_purchase";
inline constexpr char OrdersChannel[] = "quaydesk_orders";

// The version on the server; 0 when the database has no team schema. Throws ETeamError.
int ServerVersion(QSqlDatabase& aDatabase);
// Brings the schema up to aTarget, one transaction per step, under a lock so that two runs at
// once do each step once. A server of a newer version is left alone (ETeamError with
// TTeamFault::NewerSchema). Returns the version found. Needs the rights of the database's owner
// and of creating roles. Throws ETeamError.
int Migrate(QSqlDatabase& aDatabase, int aTarget = Version);
} // namespace TeamSchema
