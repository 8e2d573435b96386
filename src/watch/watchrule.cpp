/*
 * Turns lots from the wire and rules from the rule file into comparable text, and derives each
 * rule's order and the days it covers. Text is trimmed and case-folded on both sides. TRuleMatcher
 * compiles each rule field once into a list of alternatives, where an empty list accepts any
 * value. It then tests a normalised lot field by field by exact equality. EffectiveOrder,
 * OrderCovers and OrderEnded read a rule's order for counting.
 */
#include "watchrule.h"

#include "windows1252.h"

namespace {

const QString AnyWord = QStringLiteral("any");

} // namespace

QString NormalisedText(const QString& aText)
{
    // Case folding makes "PESCADA" and "Pescada" compare equal.
    return aText.trimmed().toCaseFolded();
}

bool IsAnyCondition(const QString& aText)
{
    const QString text = NormalisedText(aText);
    return text.isEmpty() || text == AnyWord;
}

TLotFacts NormalisedFacts(const TLotFacts& aLot)
{
    return {NormalisedText(aLot.Species),     NormalisedText(aLot.Size),
            NormalisedText(aLot.Quality),     NormalisedText(aLot.Presentation),
            NormalisedText(aLot.Vessel),      NormalisedText(aLot.AuctionName),
            NormalisedText(aLot.AuctionShortName)};
}

TLotFacts LotFactsOf(const TClockInfo& aClock)
{
    return {FromWindows1252(aClock.Species),      FromWindows1252(aClock.Size),
            FromWindows1252(aClock.Quality),      FromWindows1252(aClock.Presentation),
            FromWindows1252(aClock.Vessel),       FromWindows1252(aClock.AuctionName),
            FromWindows1252(aClock.ShortName)};
}

std::optional<TLotFacts> NextLotFactsOf(const TClockInfo& aClock, const QByteArray& aNextLot)
{
    if (aNextLot.trimmed().isEmpty())
        return std::nullopt;
    const QList<QByteArray> fields = aNextLot.split('|');
    auto field = [&](int aIndex) { return aIndex < fields.size() ? FromWindows1252(fields[aIndex]) : QString(); };
    // Next-lot text is vessel|species|size|quality|presentation. Missing trailing fields become
    // empty, and the halls come from the clock.
    return TLotFacts{field(1), field(2), field(3), field(4), field(0),
                     FromWindows1252(aClock.AuctionName), FromWindows1252(aClock.ShortName)};
}

QString ShortLotText(const TLotFacts& aLot)
{
    QStringList parts;
    // Blank parts are skipped, so Pescada, an empty size and A give "Pescada A".
    for (const QString& part : {aLot.Species, aLot.Size, aLot.Quality}) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.join(QLatin1Char(' '));
}

TRuleMatcher::TRuleMatcher(const TWatchRule& aRule)
    : mSpecies(Condition(aRule.Species)), mSize(Condition(aRule.Size)), mQuality(Condition(aRule.Quality)),
      mPresentation(Condition(aRule.Presentation)), mVessel(Condition(aRule.Vessel)), mAuction(Condition(aRule.Auction))
{
}

TRuleMatcher::TCondition TRuleMatcher::Condition(const QString& aText)
{
    // "A, E" names two qualities; a comma is the only mark a condition knows.
    TCondition alternatives;
    // Traced: "A, E" gives a and e; "A," gives only a; "any, A" returns the empty list and so
    // accepts anything; "," skips both empty parts and also leaves an empty list.
    for (const QString& part : aText.split(QLatin1Char(','))) {
        if (IsAnyCondition(part)) {
            if (aText.contains(QLatin1Char(',')) && part.trimmed().isEmpty())
                continue; // "A," is "A", not "anything"
            return {};
        }
        alternatives.append(NormalisedText(part));
    }
    return alternatives;
}

bool TRuleMatcher::Accepts(const TCondition& aCondition, const QString& aValue)
{
    // A value passes only when it equals one alternative whole; the condition "A" does not accept
    // "A+".
    return aCondition.isEmpty() || aCondition.contains(aValue);
}

bool TRuleMatcher::MatchesNormalised(const TLotFacts& aLot) const
{
    return Accepts(mSpecies, aLot.Species) && Accepts(mSize, aLot.Size) && Accepts(mQuality, aLot.Quality)
           && Accepts(mPresentation, aLot.Presentation) && Accepts(mVessel, aLot.Vessel)
           && (Accepts(mAuction, aLot.AuctionName) || Accepts(mAuction, aLot.AuctionShortName));
}

bool TRuleMatcher::Matches(const TLotFacts& aLot) const
{
    return MatchesNormalised(NormalisedFacts(aLot));
}

bool TRuleMatcher::MatchesAnyHall(const TLotFacts& aLot) const
{
    const TLotFacts lot = NormalisedFacts(aLot);
    return Accepts(mSpecies, lot.Species) && Accepts(mSize, lot.Size) && Accepts(mQuality, lot.Quality)
           && Accepts(mPresentation, lot.Presentation) && Accepts(mVessel, lot.Vessel);
}

std::optional<TWatchOrder> EffectiveOrder(const TWatchRule& aRule)
{
    if (aRule.Order)
        return aRule.Order;
    if (!aRule.Amount)
        return std::nullopt;
    TWatchOrder order;
    // A whole-lot amount becomes an order of one lot; a box amount becomes an order of that many
    // boxes.
    if (aRule.Amount->Kind == TWatchAmount::TKind::WholeLot) {
        order.Unit = TWatchOrder::TUnit::Lots;
        order.Total = 1;
    } else {
        order.Unit = TWatchOrder::TUnit::Boxes;
        order.Total = aRule.Amount->Boxes;
    }
    return order;
}

bool OrderCovers(const TWatchOrder& aOrder, const QDate& aDay, const QDate& aToday)
{
    // Without Until an order covers only today. With Until it covers every day from Since through
    // Until, with no start when Since is invalid.
    if (!aOrder.Until)
        return aDay == aToday;
    const bool started = !aOrder.Since.isValid() || aDay >= aOrder.Since;
    return started && aDay <= *aOrder.Until;
}

bool OrderEnded(const TWatchOrder& aOrder, const QDate& aToday)
{
    return aOrder.Until && aToday > *aOrder.Until;
}

bool IsArmable(const TWatchRule& aRule)
{
    const std::optional<TWatchOrder> order = EffectiveOrder(aRule);
    // A missing limit price reads as 0 and so blocks arming, as does an order total of zero or
    // less.
    return aRule.Active && aRule.AutoBuy && aRule.LimitPrice.value_or(0) > 0 && order && order->Total > 0;
}

TWatchRule RuleLikeLot(const TLotFacts& aLot)
{
    TWatchRule rule;
    rule.Name = ShortLotText(aLot);
    rule.Species = aLot.Species.trimmed();
    rule.Size = aLot.Size.trimmed();
    rule.Quality = aLot.Quality.trimmed();
    rule.Presentation = aLot.Presentation.trimmed();
    rule.Auction = aLot.AuctionName.trimmed();
    return rule;
}
