/*
 * Matches announced lots against the rules and raises each alert at most once per clock and key.
 * TWatchRuleSet keeps one TRuleMatcher per rule at the same index, so a lot's facts are normalised
 * once and tested against each active rule in list order. TWatchAlerts holds a rule set that
 * SetRules replaces whole, plus a bounded list of reported keys per clock. LotAnnounced builds an
 * OnClock key from check identity and lot number, and a Coming key from each next-lot row's text.
 * It emits Alert only when FirstTime has not yet seen that key on that clock.
 */
#include "watchalerts.h"

#include "windows1252.h"

namespace {

// A clock shows one lot and four next lots; a few dozen keys cover every lot still in view.
constexpr qsizetype ReportedKeysPerClock = 64;

} // namespace

TWatchRuleSet::TWatchRuleSet(const QList<TWatchRule>& aRules) : mRules(aRules)
{
    // mMatchers stays index-aligned with mRules, which FirstMatch and AllMatches read by the same
    // index.
    mMatchers.reserve(static_cast<std::size_t>(aRules.size()));
    for (const TWatchRule& rule : aRules)
        mMatchers.emplace_back(rule);
}

int TWatchRuleSet::FirstMatch(const TLotFacts& aLot) const
{
    // Normalised once here, so each matcher compares against facts that are already trimmed and
    // case-folded.
    const TLotFacts lot = NormalisedFacts(aLot);
    for (qsizetype i = 0; i < mRules.size(); ++i) {
        if (mRules[i].Active && mMatchers[static_cast<std::size_t>(i)].MatchesNormalised(lot))
            return static_cast<int>(i);
    }
    return -1;
}

QList<int> TWatchRuleSet::AllMatches(const TLotFacts& aLot) const
{
    const TLotFacts lot = NormalisedFacts(aLot);
    QList<int> matches;
    for (qsizetype i = 0; i < mRules.size(); ++i) {
        if (mRules[i].Active && mMatchers[static_cast<std::size_t>(i)].MatchesNormalised(lot))
            matches.append(static_cast<int>(i));
    }
    return matches;
}

std::array<int, NextLotCount> TWatchRuleSet::NextLotMatches(const TClockInfo& aClock) const
{
    std::array<int, NextLotCount> rows;
    // Rows whose text yields no lot stay -1, as do rows that no rule matches.
    rows.fill(-1);
    for (int row = 0; row < NextLotCount; ++row) {
        if (const std::optional<TLotFacts> next = NextLotFactsOf(aClock, aClock.NextLots[static_cast<std::size_t>(row)]))
            rows[static_cast<std::size_t>(row)] = FirstMatch(*next);
    }
    return rows;
}

TWatchAlerts::TWatchAlerts(QObject* aParent) : QObject(aParent) {}

void TWatchAlerts::SetRules(const QList<TWatchRule>& aRules)
{
    mRuleSet = TWatchRuleSet(aRules);
}

void TWatchAlerts::Reset()
{
    for (QList<QByteArray>& keys : mReported)
        keys.clear();
}

bool TWatchAlerts::FirstTime(int aClockNr, const QByteArray& aKey)
{
    QList<QByteArray>& keys = mReported[static_cast<std::size_t>(aClockNr)];
    if (keys.contains(aKey))
        return false;
    // At 64 keys the oldest is dropped, so a lot reported that long ago on this clock can alert
    // again.
    if (keys.size() >= ReportedKeysPerClock)
        keys.removeFirst();
    keys.append(aKey);
    return true;
}

void TWatchAlerts::LotAnnounced(const TClockInfo& aClock)
{
    // The clock number indexes mReported, which holds entries 0 to MaxClockNr.
    if (aClock.ClockNr < 1 || aClock.ClockNr > MaxClockNr || mRuleSet.Rules().isEmpty())
        return;
    auto alert = [&](TWatchAlert::TKind aKind, const TLotFacts& aLot, int aRule) {
        const TWatchRule& rule = mRuleSet.Rules()[aRule];
        TWatchAlert a;
        a.Kind = aKind;
        a.ClockNr = aClock.ClockNr;
        a.AuctionName = FromWindows1252(aClock.AuctionName);
        a.LotText = ShortLotText(aLot);
        a.RuleIndex = aRule;
        a.RuleName = rule.Name;
        a.LimitPrice = rule.LimitPrice;
        return a;
    };

    // A clock with neither a lot number nor a check identity shows no lot, so only its next lots
    // are checked.
    if (aClock.LotNumber >= 1 || !aClock.LotCheckID.isEmpty()) {
        const TLotFacts lot = LotFactsOf(aClock);
        if (const int rule = mRuleSet.FirstMatch(lot); rule >= 0) {
            // The check identity names the lot; the number tells apart lots a server sends
            // without one.
            const QByteArray key = "L|" + aClock.LotCheckID + '|' + QByteArray::number(aClock.LotNumber);
            if (FirstTime(aClock.ClockNr, key)) {
                TWatchAlert a = alert(TWatchAlert::TKind::OnClock, lot, rule);
                a.CheckID = aClock.LotCheckID;
                a.LotNumber = aClock.LotNumber;
                emit Alert(a);
            }
        }
    }
    for (int row = 0; row < NextLotCount; ++row) {
        const QByteArray& text = aClock.NextLots[static_cast<std::size_t>(row)].Text();
        const std::optional<TLotFacts> next = NextLotFactsOf(aClock, text);
        if (!next)
            continue;
        // FirstTime runs only after a match, so next lots that no rule wants never use up the 64
        // keys.
        if (const int rule = mRuleSet.FirstMatch(*next); rule >= 0 && FirstTime(aClock.ClockNr, "N|" + text)) {
            TWatchAlert a = alert(TWatchAlert::TKind::Coming, *next, rule);
            a.NextLotRow = row;
            emit Alert(a);
        }
    }
}
