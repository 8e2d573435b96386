// The team setting and the sink it names. "[TEAM] DATABASE=" in farbid.ini holds a PostgreSQL
// connection in libpq's own forms (a service name or host/port/dbname/user; the password only in
// ~/.pgpass); empty or missing, the team desk is off and nothing of it runs.
#pragma once

#include "teamsink.h"

#include <QString>

#include <memory>

QString ReadTeamDatabase(const QString& aSettingsPath);

// The sink for aDatabase, made on the GUI thread and used on the sender's. This build has no
// server connection of its own: its sink refuses every batch with a reason, so the outbox keeps
// everything, and the status line says the team is offline and how much waits.
std::shared_ptr<ITeamSink> MakeTeamSink(const QString& aDatabase);
