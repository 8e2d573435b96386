// The team setting and the sink it names. "[TEAM] DATABASE=" in farbid.ini holds a PostgreSQL
// connection in libpq's own forms (a service name or host/port/dbname/user; the password only in
// ~/.pgpass); empty or missing, the team desk is off and nothing of it runs.
#pragma once

#include "teamsink.h"

#include <QString>

#include <memory>

QString ReadTeamDatabase(const QString& aSettingsPath);

// The sink for aDatabase (the setting's text), made on the GUI thread and used on the sender's:
// the firm's PostgreSQL server. An unusable setting or an unreachable server makes every batch
// fail with one line for the status (never a password), and the outbox keeps everything.
std::shared_ptr<ITeamSink> MakeTeamSink(const QString& aDatabase);
