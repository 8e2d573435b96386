// One watch rule: what lots the buyer wants to hear about, and at what limit the client may buy
// for him. Text conditions are plain words compared without letter case and surrounding blanks;
// an empty condition or "any" takes every lot. Nothing in a condition is a pattern.
#pragma once

#include "clockcommon.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// How much of one lot a rule takes: at most a number of boxes per lot, or the whole lot. It was
// once the amount of every automatic buy; it is now the cap per lot of the rule's order.
struct TWatchAmount
{
    enum class TKind { Boxes, WholeLot };
    TKind Kind = TKind::Boxes;
    int Boxes = 1; // only for TKind::Boxes, at least 1

    // The amount the buy intention carries: the boxes, or -1 for the whole lot (the amount the
    // "entire lot" key sends).
    int WireAmount() const { return Kind == TKind::WholeLot ? -1 : Boxes; }
    friend bool operator==(const TWatchAmount&, const TWatchAmount&) = default;
};

// What a rule buys in all: a total in boxes, kilograms or whole lots over a period. Every own
// purchase that the rule matches counts against it, bought by hand or automatically.
struct TWatchOrder
{
    enum class TUnit { Boxes, Kilograms, Lots };
    TUnit Unit = TUnit::Boxes;
    int Total = 0;               // boxes, whole kilograms or lots: 1..MaxOrderTotal
    bool LastBoxMayPass = false; // kilograms: the box that crosses the total may still be bought
    std::optional<QDate> Until;  // none: an order for today, counted anew every day
    QDate Since;                 // an order until a date counts purchases from this day on
    std::optional<std::int64_t> Budget; // most the rule may spend in its period, in hundredths

    friend bool operator==(const TWatchOrder&, const TWatchOrder&) = default;
};

// A larger total is a slip of the finger, not an order.
inline constexpr int MaxOrderTotal = 1'000'000;

struct TWatchRule
{
    int Id = 0; // stable in the rule file, so that automatic buys keep their rule across a restart
    QString Name;
    QString Species;
    QString Size;
    QString Quality;
    QString Presentation;
    QString Vessel;
    QString Auction; // the clock's hall: its name or its short name
    std::optional<std::int32_t> LimitPrice; // hundredths per kilogram
    std::optional<TWatchAmount> Amount; // the cap per lot (boxes) or whole lots
    std::optional<TWatchOrder> Order;
    std::optional<int> SubBuyer;
    bool AutoBuy = false; // spends money: off unless the buyer switches it on
    bool Active = true;
    // One of the firm's orders from the team server (never in the rule file): every desk's
    // purchases count for it, not only this desk's.
    bool Shared = false;

    friend bool operator==(const TWatchRule&, const TWatchRule&) = default;
};

// The lot fields a rule looks at, taken from a clock's lot or from one of its next-lot texts.
struct TLotFacts
{
    QString Species;
    QString Size;
    QString Quality;
    QString Presentation;
    QString Vessel;
    QString AuctionName;
    QString AuctionShortName;
};

// The lot on aClock, texts decoded from Windows-1252.
TLotFacts LotFactsOf(const TClockInfo& aClock);
// A next-lot text ("vessel|species|size|quality|presentation|boxes|weight") shown on aClock;
// nullopt for an empty text.
std::optional<TLotFacts> NextLotFactsOf(const TClockInfo& aClock, const QByteArray& aNextLot);
// "Pescada T2 A": species, size and quality as the buyer names a lot.
QString ShortLotText(const TLotFacts& aLot);

// A rule prepared for matching: conditions trimmed and case-folded once, so that matching many
// rules against a lot is a few string comparisons each.
class TRuleMatcher
{
public:
    explicit TRuleMatcher(const TWatchRule& aRule);
    bool Matches(const TLotFacts& aLot) const;
    // For a purchase whose hall is not known (an older one): the hall condition is left out, so
    // the purchase rather counts against an order than lets it buy twice.
    bool MatchesAnyHall(const TLotFacts& aLot) const;
    // Same, for lot facts already put through NormalisedText field by field.
    bool MatchesNormalised(const TLotFacts& aLot) const;

private:
    // Alternatives of one condition ("A, E"); empty for "any".
    using TCondition = QList<QString>;
    static TCondition Condition(const QString& aText);
    static bool Accepts(const TCondition& aCondition, const QString& aValue);

    TCondition mSpecies, mSize, mQuality, mPresentation, mVessel, mAuction;
};

// Trimmed and case-folded, the form conditions and lot texts are compared in.
QString NormalisedText(const QString& aText);
TLotFacts NormalisedFacts(const TLotFacts& aLot);

// True when aText names no condition: empty, blanks or "any" in any letter case.
bool IsAnyCondition(const QString& aText);

// The order a rule fills. A rule written before orders existed has only an amount: N boxes read as
// N boxes in all and at most N per lot, the whole lot as one lot, each for the day. Without
// either, the rule only watches.
std::optional<TWatchOrder> EffectiveOrder(const TWatchRule& aRule);

// Whether aOrder counts a purchase made on aDay, seen on aToday.
bool OrderCovers(const TWatchOrder& aOrder, const QDate& aDay, const QDate& aToday);
// An order until a date that has passed: it buys nothing more.
bool OrderEnded(const TWatchOrder& aOrder, const QDate& aToday);

// A rule can buy by itself only when its auto-buy and active switches are on and it has a limit
// above 0 and an order; a sub-buyer may still come from the frame.
bool IsArmable(const TWatchRule& aRule);

// A new rule for lots like aLot (the frame's "watch lots like this"): species, size, quality,
// presentation and auction taken over, any vessel, no limit, auto-buy off.
TWatchRule RuleLikeLot(const TLotFacts& aLot);
