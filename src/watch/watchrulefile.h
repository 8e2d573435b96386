// The watch rules of one login identity: "TRANSACTIONS/<LOGINID>/watch.ini" in the data folder, a
// plain profile file the buyer can read, rewritten whole and atomically at every change.
//
//   [WATCH]            Rules=2
//   [RULE1]            Id=1  Name=Pescada  Species=Pescada  Size=T2  Quality=A, E  Limit=4.20
//                      PerLot=10 (or ALL, or empty)  SubBuyer=4121  AutoBuy=0  Active=1
//                      Order=BOXES (KG, LOTS)  Total=40  LastBoxMayPass=0
//                      Since=13/12/2026  Until= (empty: today's order, every day)  Budget=800.00
//
// A rule of an older file has "Amount=N" and no order: it reads as N boxes in all, at most N per
// lot, for the day (the safe reading), and is written back in the new form.
//
// A file that cannot be read or makes no sense is moved aside (watch.ini.unreadable, .1, ...), its
// rules count as none, and the load says so once; nothing can buy from a file that was not read.
#pragma once

#include "atomicfile.h"
#include "watchproblem.h"
#include "watchrule.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace WatchFile {
inline constexpr char FileName[] = "watch.ini";
inline constexpr char AsideSuffix[] = ".unreadable";
// Beside the rules: the firm's orders (their rule identities, one a line) this login agreed to
// auto-buy on. The desk's own consent, never the team server's.
inline constexpr char SharedAutoBuyFileName[] = "sharedauto.txt";
} // namespace WatchFile

struct TWatchLoadResult
{
    QList<TWatchRule> Rules;
    // Set when the file was there but could not be used: why, in English for the log, and as a
    // kind with its values for the buyer's text.
    QString Problem;
    TWatchProblem Reason;
    // Where the unusable file now is; empty when it could not be moved (then nothing is written
    // over it either).
    QString MovedTo;
    // Rules of an older file whose amount now reads as an order: the buyer is told once.
    int Upgraded = 0;
};

// The rule list as file text, and back. Parse answers nullopt with aProblem set for a text that
// is not a rule file (an unknown number, a missing rule section, a limit that is no price...).
QByteArray SerialiseWatchRules(const QList<TWatchRule>& aRules);
std::optional<QList<TWatchRule>> ParseWatchRules(const QByteArray& aText, TWatchProblem& aProblem);
// The same, counting in aUpgraded the rules of an older file that were read as orders.
std::optional<QList<TWatchRule>> ParseWatchRules(const QByteArray& aText, TWatchProblem& aProblem, int& aUpgraded);
// Gives every rule without an identity (or with one taken before it) the next free number.
void AssignRuleIds(QList<TWatchRule>& aRules);

// Prices as the file and the window write them: "4.20" for 420 hundredths.
QString PriceText(std::int32_t aHundredths);
// "4.20", "4,2", "4" -> hundredths; nullopt for anything else or a price past 21474836.47.
std::optional<std::int32_t> ParsePriceText(const QString& aText);

class TWatchRuleFile
{
public:
    // aDataFolder ends with '/'. Throws EInvalidLoginID (see LoginFolderName) for an identity that
    // cannot name a folder.
    TWatchRuleFile(const QString& aDataFolder, const QByteArray& aLoginID);

    const QString& FilePath() const { return mFilePath; }

    // A missing file is an empty list without a problem.
    TWatchLoadResult Load();
    // Writes aRules, creating the login's folder when needed. Throws EFileError; refuses (throws)
    // while an unreadable file could not be moved aside, so it is never overwritten.
    void Save(const QList<TWatchRule>& aRules);

private:
    QString mFolderPath;
    QString mFilePath;
    bool mBlocked = false;
};
