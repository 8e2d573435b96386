// "farbid.ini": the buyer's amount keys, language and login settings.
#pragma once

#include "profilefile.h"
#include "clockcommon.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Amounts sent for F1..F12 (index 0 is F1).
using TAmountKeys = std::array<int, AmountKeyCount>;

// The address where the local auction simulator listens; an installation sets its own server.
inline constexpr char DefaultServerAddress[] = "127.0.0.1";
// The server address of earlier installations, replaced by the default when read. It lies in the
// documentation range 192.0.2.0/24, so no live server can ever have had it.
inline constexpr char RetiredServerAddress[] = "192.0.2.10";

inline constexpr int DefaultClockFrames = 2;
inline constexpr int MaxClockFrames = 4;

inline constexpr TAmountKeys DefaultAmountKeys = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, -1};
// F1..F10 may hold this many boxes; F11 (typed amount) and F12 (entire lot) are fixed.
inline constexpr int EditableAmountKeys = 10;
inline constexpr int MinAmountKeyBoxes = 1;
inline constexpr int MaxAmountKeyBoxes = 9999;

// aKeys with every F1..F10 value outside 1..9999 replaced by that key's default, and F11 and F12
// set to their fixed meanings: a number a hand-edited file or an old window stored must never
// reach the auction.
TAmountKeys ValidAmountKeys(const TAmountKeys& aKeys);

struct TEngineSettings
{
    TAmountKeys AmountKeys = DefaultAmountKeys;
    int Language = LanguageIndex::Portuguese;
    QByteArray ServerIP = DefaultServerAddress;
    bool InternetBuyer = true;
    QByteArray LoginID; // upper case
    // What automatic buys may spend in one day, in hundredths; none: no such budget.
    std::optional<std::int64_t> DailyAutoBuyBudget;
    // [LINE] COMPENSATEDELAY: price runs begin the gateway line's round trip early (read only).
    bool CompensateLineDelay = true;
    // [DISPLAY] CLOCKFRAMES: how many clock frames the main window shows, 1..4.
    int ClockFrames = DefaultClockFrames;
    // [TEAM] DATABASE: the firm's team server as a libpq connection text, as written (read only;
    // checked where it is used). Empty: no team, nothing is sent anywhere.
    QByteArray TeamDatabase = {};
};

// [WATCH] DAILYBUDGET is written as FormatCreditCents writes it and read with ParseTypedCents; a
// value that is there but unreadable reads as a budget of 0: a damaged file must not lift the
// ceiling.

// The settings file of the engine. Reads give defaults for missing keys and for integers that are
// no number; each write is on disk, whole, when it returns (EFileError otherwise; EProfileError,
// writing nothing, for a text holding a line break).
class TSettingsFile
{
public:
    // aDataFolder ends with '/'.
    explicit TSettingsFile(const QString& aDataFolder);

    const QString& Path() const { return mFile.Path(); }

    TEngineSettings Read() const;

    // The twelve amount keys, at once (the settings window changed them).
    void WriteAmountKeys(const TAmountKeys& aKeys);
    // Everything, as the engine does when it is destroyed: amount keys, language, server address,
    // internet buyer (1 or 0) and login identity (upper case), in one rewrite.
    void WriteAll(const TEngineSettings& aSettings);
    // [DISPLAY] CLOCKFRAMES, at once (clamped to 1..4).
    void WriteClockFrames(int aCount);
    // [SETTINGS] LANGUAGE, at once (the buyer chose it in the settings window).
    void WriteLanguage(int aLanguage);
    // [WATCH] DAILYBUDGET, at once; empty for none.
    void WriteDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget);
    // [TEAM] DATABASE, at once (Windows-1252 bytes, like the rest of the file); empty: no team.
    void WriteTeamDatabase(const QByteArray& aDatabase);

private:
    TProfileFile mFile;
};
