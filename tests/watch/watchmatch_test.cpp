/*
 * Fixes how one rule matches one lot's facts, and how a set of rules chooses among them. A pescada
 * lot of size T2 and quality A is checked against rules built from species, size, quality and
 * auction conditions. The parameterised cases show the rules for matching. Whole words are
 * compared, ignoring case and surrounding blanks. Empty and "any" impose no condition, commas
 * split alternatives, and an auction is known by either of its names. Further tests cover the
 * order of a rule set, reading next-lot rows into facts, and what makes a rule armable.
 */
#include "watchalerts.h"
#include "readableparamname.h"
#include "watchrule.h"

#include <gtest/gtest.h>

namespace {

TLotFacts Pescada()
{
    // Aggregate-initialised in TLotFacts' member order, so reordering those members changes this
    // lot.
    return {"Pescada", "T2", "A", "Inteiro", "Mar Azul", "Lota de Peniche", "PENICHE"};
}

struct MatchCase
{
    const char* What;
    TWatchRule Rule;
    bool Matches;
};

// Conditions left out stay empty strings, which match every lot.
TWatchRule Rule(QString aSpecies, QString aSize = {}, QString aQuality = {}, QString aAuction = {})
{
    TWatchRule rule;
    rule.Species = std::move(aSpecies);
    rule.Size = std::move(aSize);
    rule.Quality = std::move(aQuality);
    rule.Auction = std::move(aAuction);
    return rule;
}

class RuleMatch : public testing::TestWithParam<MatchCase>
{};

TEST_P(RuleMatch, AgainstOneLot)
{
    // The case text is streamed so that a failure names the condition that broke.
    EXPECT_EQ(TRuleMatcher(GetParam().Rule).Matches(Pescada()), GetParam().Matches) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(Conditions, RuleMatch, testing::Values(
    MatchCase{"same words", Rule("Pescada", "T2", "A"), true},
    MatchCase{"other letter case", Rule("PESCADA", "t2", "a"), true},
    MatchCase{"blanks around", Rule("  Pescada\t", " T2 ", "A "), true},
    MatchCase{"empty conditions take every lot", Rule(""), true},
    MatchCase{"any in any case", Rule("ANY", "Any", " any "), true},
    MatchCase{"other species", Rule("Sardinha"), false},
    MatchCase{"a part of the word is not the word", Rule("Pesc"), false},
    MatchCase{"inner blanks count", Rule("Pes cada"), false},
    MatchCase{"pattern characters are plain text", Rule("Pesc.*"), false},
    MatchCase{"alternatives", Rule("Pescada", "T2", "E, A"), true},
    MatchCase{"no alternative fits", Rule("Pescada", "T2", "E,B"), false},
    MatchCase{"trailing comma is not any", Rule("Pescada", "T1,"), false},
    MatchCase{"auction by name", Rule("Pescada", {}, {}, "lota de peniche"), true},
    MatchCase{"auction by short name", Rule("Pescada", {}, {}, "Peniche"), true},
    MatchCase{"other auction", Rule("Pescada", {}, {}, "Lota de Matosinhos"), false}),
                         testsupport::ReadableParamName);

TEST(RuleMatch, LotTextsAreComparedAsTheyArriveWithoutPatterns)
{
    // The rule's "|" is plain text. The lot species " A|B " matches once trimmed and case-folded,
    // while a plain "a" does not.
    TWatchRule rule = Rule("a|b");
    TLotFacts lot = Pescada();
    lot.Species = " A|B ";
    EXPECT_TRUE(TRuleMatcher(rule).Matches(lot));
    lot.Species = "a";
    EXPECT_FALSE(TRuleMatcher(rule).Matches(lot));
}

TEST(RuleSet, SkipsInactiveRulesAndAnswersTheFirstActiveMatch)
{
    TWatchRule off = Rule("Pescada");
    off.Active = false;
    // Index 0 is inactive and skipped, and index 1 is another species. That makes index 2 the
    // first match, and "any" at index 3 matches as well.
    const TWatchRuleSet set({off, Rule("Sardinha"), Rule("pescada", "T2"), Rule("any")});
    EXPECT_EQ(set.FirstMatch(Pescada()), 2);
    EXPECT_EQ(set.AllMatches(Pescada()), (QList<int>{2, 3}));
    // An empty set answers -1.
    EXPECT_EQ(TWatchRuleSet().FirstMatch(Pescada()), -1);
}

TEST(LotFacts, NextLotTextGivesItsFieldsAndTheClocksAuction)
{
    TClockInfo clock;
    clock.AuctionName = "Lota de Peniche";
    clock.ShortName = "PENICHE";
    const std::optional<TLotFacts> next = NextLotFactsOf(clock, "Mar Azul|Pescada|T2|A|Inteiro|6|90.0");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Vessel, "Mar Azul");
    EXPECT_EQ(ShortLotText(*next), "Pescada T2 A");
    EXPECT_EQ(next->AuctionShortName, "PENICHE");
    // A blank row yields no facts at all.
    EXPECT_FALSE(NextLotFactsOf(clock, "  "));
    // A short text misses fields instead of reading past its end.
    EXPECT_EQ(NextLotFactsOf(clock, "Mar Azul|Pescada")->Size, QString());
}

TEST(Armable, NeedsActiveAutoBuyALimitAboveZeroAndAnAmount)
{
    TWatchRule rule = Rule("Pescada");
    rule.AutoBuy = true;
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{};
    EXPECT_TRUE(IsArmable(rule));
    // Each lambda spoils one requirement in a copy of the armable rule. A zero limit fails just as
    // a missing one does.
    for (auto spoil : std::initializer_list<void (*)(TWatchRule&)>{
             [](TWatchRule& r) { r.AutoBuy = false; }, [](TWatchRule& r) { r.Active = false; },
             [](TWatchRule& r) { r.LimitPrice = 0; }, [](TWatchRule& r) { r.LimitPrice.reset(); },
             [](TWatchRule& r) { r.Amount.reset(); }}) {
        TWatchRule spoilt = rule;
        spoil(spoilt);
        EXPECT_FALSE(IsArmable(spoilt));
    }
}

} // namespace
