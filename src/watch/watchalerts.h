// Watches every lot the engine announces, on every clock of the login, against the active rules,
// and reports each match once: the lot on the clock (TKind::OnClock, once per clock and check
// identity: the tile mark, the message line and the chime) and a matching lot among the clock's
// next lots (TKind::Coming, once per clock and next-lot text: a heads-up before it runs; the lot
// alerts again, as OnClock, when it comes to the clock).
#pragma once

#include "clockevents.h"
#include "watchrule.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct TWatchAlert
{
    enum class TKind { OnClock, Coming };
    TKind Kind = TKind::OnClock;
    int ClockNr = 0;
    int NextLotRow = -1; // 0..3 for TKind::Coming
    QString AuctionName;
    QByteArray CheckID;  // TKind::OnClock only
    std::int32_t LotNumber = 0;
    QString LotText;     // "Pescada T2 A"
    int RuleIndex = -1;  // the first matching rule
    QString RuleName;
    std::optional<std::int32_t> LimitPrice;
};

// Matching a lot against a fixed list of rules, inactive rules skipped.
Q_DECLARE_METATYPE(TWatchAlert)

class TWatchRuleSet
{
public:
    TWatchRuleSet() = default;
    explicit TWatchRuleSet(const QList<TWatchRule>& aRules);

    const QList<TWatchRule>& Rules() const { return mRules; }
    // Index of the first active rule that matches aLot, or -1.
    int FirstMatch(const TLotFacts& aLot) const;
    // Every active matching rule's index, in list order.
    QList<int> AllMatches(const TLotFacts& aLot) const;
    // For a frame's next-lots grid: the first matching rule of each row, -1 for none.
    std::array<int, NextLotCount> NextLotMatches(const TClockInfo& aClock) const;

private:
    QList<TWatchRule> mRules;
    std::vector<TRuleMatcher> mMatchers;
};

class TWatchAlerts final : public QObject, public IClockEventListener
{
    Q_OBJECT

public:
    explicit TWatchAlerts(QObject* aParent = nullptr);

    void SetRules(const QList<TWatchRule>& aRules);
    const TWatchRuleSet& RuleSet() const { return mRuleSet; }
    // Forgets the lots already reported (at a new login).
    void Reset();

    void LotAnnounced(const TClockInfo& aClock) override;

signals:
    void Alert(const TWatchAlert& aAlert);

private:
    // Reported keys per clock, the oldest dropped past a small bound so a long day stays small.
    bool FirstTime(int aClockNr, const QByteArray& aKey);

    TWatchRuleSet mRuleSet;
    std::array<QList<QByteArray>, MaxClockNr + 1> mReported;
};
