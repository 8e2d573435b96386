/*
 * Keeps one process-wide error hook: SetOrvoReportHook swaps it, and OrvoReportError passes text
 * to it when set, else logs a warning.
 */
#include "orvoreport.h"

Q_LOGGING_CATEGORY(lcOrvoUtil, "quaydesk.orvoutil")

namespace {
OrvoReportHook& CurrentHook()
{
    // A function-local static, created on first use.
    static OrvoReportHook hook;
    return hook;
}
} // namespace

OrvoReportHook SetOrvoReportHook(OrvoReportHook aHook)
{
    OrvoReportHook previous = std::move(CurrentHook());
    CurrentHook() = std::move(aHook);
    return previous;
}

void OrvoReportError(const QString& aText)
{
    if (CurrentHook())
        CurrentHook()(aText);
    else
        qCWarning(lcOrvoUtil).noquote() << aText;
}
