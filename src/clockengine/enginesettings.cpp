/*
 * Reads and writes the engine's settings file through TProfileFile. Read takes one snapshot and
 * fills a TEngineSettings, giving defaults for missing or unreadable keys and correcting a few
 * values. Each write method passes only its own keys to WriteEntries in a single call. WriteAll
 * covers amount keys, language and login but not the budget, frames or team. ValidAmountKeys
 * stands apart from the file as the range check for amount keys.
 */
#include "enginesettings.h"

#include "creditamount.h"

#include "datafolder.h"

#include <algorithm>

namespace {

constexpr char AmountKeysSection[] = "AMOUNTKEYS";
constexpr char SettingsSection[] = "SETTINGS";
constexpr char LoginSection[] = "LOGIN";
constexpr char LanguageKey[] = "LANGUAGE";
constexpr char ServerKey[] = "MARRIP";
constexpr char InternetBuyerKey[] = "INTERNETBUYER";
constexpr char LoginIDKey[] = "LOGINID";
constexpr char WatchSection[] = "WATCH";
constexpr char DailyBudgetKey[] = "DAILYBUDGET";
constexpr char LineSection[] = "LINE";
constexpr char CompensateDelayKey[] = "COMPENSATEDELAY";
constexpr char DisplaySection[] = "DISPLAY";
constexpr char ClockFramesKey[] = "CLOCKFRAMES";
constexpr char TeamSection[] = "TEAM";
constexpr char TeamDatabaseKey[] = "DATABASE";

QByteArray AmountKeyName(std::size_t aIndex)
{
    // Index 0 gives "KEY1", so the keys are KEY1..KEY12 in F-key order.
    return "KEY" + QByteArray::number(aIndex + 1);
}

void AddAmountKeys(QList<TProfileEntry>& aEntries, const TAmountKeys& aKeys)
{
    // Writes all keys as given, F11 and F12 included, without range checks.
    for (std::size_t i = 0; i < aKeys.size(); ++i)
        aEntries.append({AmountKeysSection, AmountKeyName(i), QByteArray::number(aKeys[i])});
}

} // namespace

TAmountKeys ValidAmountKeys(const TAmountKeys& aKeys)
{
    // Starting from the defaults means the indices from EditableAmountKeys on always take their
    // default values, whatever aKeys holds.
    TAmountKeys keys = DefaultAmountKeys;
    for (std::size_t i = 0; i < EditableAmountKeys; ++i) {
        // An F3 of 0 or 10000 becomes the default 3.
        if (aKeys[i] >= MinAmountKeyBoxes && aKeys[i] <= MaxAmountKeyBoxes)
            keys[i] = aKeys[i];
    }
    return keys;
}

TSettingsFile::TSettingsFile(const QString& aDataFolder)
    : mFile(aDataFolder + QLatin1String(DataFile::Settings))
{
}

TEngineSettings TSettingsFile::Read() const
{
    const TProfileDocument document = mFile.Snapshot();
    TEngineSettings settings;
    for (std::size_t i = 0; i < settings.AmountKeys.size(); ++i)
        settings.AmountKeys[i] = ProfileInteger(document.Value(AmountKeysSection, AmountKeyName(i)), DefaultAmountKeys[i]);
    settings.Language = ProfileInteger(document.Value(SettingsSection, LanguageKey), LanguageIndex::Portuguese);
    settings.ServerIP = document.Value(LoginSection, ServerKey).value_or(DefaultServerAddress);
    // The default replaces the retired address in memory, so WriteAll later stores the default in
    // its place.
    if (settings.ServerIP == RetiredServerAddress)
        settings.ServerIP = DefaultServerAddress;
    // Only 1 means an internet buyer: 2 or garbage means local network, written back as 0.
    settings.InternetBuyer = ProfileInteger(document.Value(LoginSection, InternetBuyerKey), 1) == 1;
    // Upper-cased on read as well as on write, so a hand-edited lower-case ID still compares
    // alike.
    settings.LoginID = document.Value(LoginSection, LoginIDKey).value_or(QByteArray()).toUpper();
    // Only 0 turns it off: the price a buy carries then lags by the line's round trip.
    settings.CompensateLineDelay = ProfileInteger(document.Value(LineSection, CompensateDelayKey), 1) != 0;
    // A number outside 1..4 is clamped; garbage counts as the default.
    settings.ClockFrames = std::clamp(ProfileInteger(document.Value(DisplaySection, ClockFramesKey), DefaultClockFrames),
                                      1, MaxClockFrames);
    settings.TeamDatabase = document.Value(TeamSection, TeamDatabaseKey).value_or(QByteArray()).trimmed();
    // A missing or blank key leaves the budget unset. Text that ParseTypedCents rejects, a
    // negative amount included, gives 0. "800,5" gives 80050.
    if (const QByteArray budget = document.Value(WatchSection, DailyBudgetKey).value_or(QByteArray()).trimmed(); !budget.isEmpty())
        settings.DailyAutoBuyBudget = ParseTypedCents(budget).value_or(0);
    return settings;
}

void TSettingsFile::WriteDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget)
{
    // No budget is written as an empty value, which Read takes as unset.
    mFile.WriteEntries({{WatchSection, DailyBudgetKey, aBudget ? FormatCreditCents(*aBudget) : QByteArray()}});
}

void TSettingsFile::WriteTeamDatabase(const QByteArray& aDatabase)
{
    mFile.WriteEntries({{TeamSection, TeamDatabaseKey, aDatabase.trimmed()}});
}

void TSettingsFile::WriteClockFrames(int aCount)
{
    // Clamped here too, so 0 is stored as 1 and 9 as 4.
    mFile.WriteEntries({{DisplaySection, ClockFramesKey, QByteArray::number(std::clamp(aCount, 1, MaxClockFrames))}});
}

void TSettingsFile::WriteLanguage(int aLanguage)
{
    // Written as given; Read does not range-check the language either.
    mFile.WriteEntries({{SettingsSection, LanguageKey, QByteArray::number(aLanguage)}});
}

void TSettingsFile::WriteAmountKeys(const TAmountKeys& aKeys)
{
    QList<TProfileEntry> entries;
    AddAmountKeys(entries, aKeys);
    mFile.WriteEntries(entries);
}

void TSettingsFile::WriteAll(const TEngineSettings& aSettings)
{
    QList<TProfileEntry> entries;
    AddAmountKeys(entries, aSettings.AmountKeys);
    entries.append({SettingsSection, LanguageKey, QByteArray::number(aSettings.Language)});
    entries.append({LoginSection, ServerKey, aSettings.ServerIP});
    // Any stored value but 1 reads as false, so false written as 0 reads back the same.
    entries.append({LoginSection, InternetBuyerKey, aSettings.InternetBuyer ? "1" : "0"});
    entries.append({LoginSection, LoginIDKey, aSettings.LoginID.toUpper()});
    mFile.WriteEntries(entries);
}
