/*
 * Defines the engine's logging category and converts login-result numbers to TLoginResult values
 * and names, both bounded by the eight-entry name table.
 */
#include "clockcommon.h"

#include <array>

Q_LOGGING_CATEGORY(lcClockEngine, "quay.clockengine")

namespace {

constexpr std::array<const char*, 8> LoginResultNames = {
    "LoggedIn", "InvalidCluster", "InvalidPassword", "Blocked",
    "Failure", "InvalidApplicationType", "InvalidVersion", "AlreadyLoggedIn",
};

} // namespace

std::optional<TLoginResult> ToLoginResult(int aValue)
{
    // -1 and 8 both fall outside the table and give no result.
    if (aValue < 0 || aValue >= int(LoginResultNames.size()))
        return std::nullopt;
    return static_cast<TLoginResult>(aValue);
}

QByteArray LoginResultName(TLoginResult aResult)
{
    const auto index = static_cast<std::size_t>(aResult);
    return index < LoginResultNames.size() ? QByteArray(LoginResultNames[index]) : QByteArray();
}
