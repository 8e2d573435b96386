// Where the text helpers report their own errors. Without a user interface the report goes to
// the log; the user interface points the hook at a message box.
#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcOrvoUtil)

using OrvoReportHook = std::function<void(const QString& aText)>;

// Installs a new hook (an empty one restores logging) and returns the previous one.
OrvoReportHook SetOrvoReportHook(OrvoReportHook aHook);
void OrvoReportError(const QString& aText);
