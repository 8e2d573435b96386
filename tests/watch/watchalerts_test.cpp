/*
 * Checks the alert source that turns announced clock lots into Alert signals. The fixture installs
 * one active pescada rule with a 4.20 limit, feeds TClockInfo values through LotAnnounced, and
 * reads the emitted alerts back from a QSignalSpy. The tests fix when an alert fires again and
 * when it stays silent. It fires once per check ID on each clock, again after Reset, and once for
 * a matching row among the next lots. It never fires for inactive rules or for clock numbers 0 and
 * MaxClockNr + 1.
 */
#include "watchalerts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds a lot announcement where only the clock, check ID and species vary. Size T2 and quality A
// make the expected short text the species followed by "T2 A".
TClockInfo ClockWith(int aClockNr, const QByteArray& aCheckID, const QByteArray& aSpecies)
{
    TClockInfo clock;
    clock.ClockNr = aClockNr;
    clock.AuctionName = "Lota de Peniche";
    clock.ShortName = "PENICHE";
    clock.LotCheckID = aCheckID;
    clock.LotNumber = 101;
    clock.Species = aSpecies;
    clock.Size = "T2";
    clock.Quality = "A";
    return clock;
}

TWatchRule PescadaRule()
{
    TWatchRule rule;
    rule.Name = "pescada";
    rule.Species = "pescada";
    // Prices are held in hundredths, so 420 is shown as 4.20.
    rule.LimitPrice = 420;
    return rule;
}

class WatchAlerts : public testing::Test
{
protected:
    // Every test starts from this single rule; a test that needs other rules calls SetRules again.
    WatchAlerts() { mAlerts.SetRules({PescadaRule()}); }
    QList<TWatchAlert> Fired() const
    {
        QList<TWatchAlert> alerts;
        // Each spied emission is a list of signal arguments; the alert is the first one, unwrapped
        // from its QVariant.
        for (const QList<QVariant>& args : mSpy)
            alerts.append(args[0].value<TWatchAlert>());
        return alerts;
    }

    TWatchAlerts mAlerts;
    // Declared after mAlerts, because members are built in declaration order and the spy must
    // attach to an object that already exists.
    QSignalSpy mSpy{&mAlerts, &TWatchAlerts::Alert};
};

TEST_F(WatchAlerts, OneAlertPerLotWithClockAuctionLotAndLimit)
{
    const TClockInfo clock = ClockWith(2, "CHK1", "PESCADA");
    mAlerts.LotAnnounced(clock);
    mAlerts.LotAnnounced(clock); // lot data again, e.g. after a part was sold
    // The repeat carries the same clock and check ID, so it adds nothing. The upper-case species
    // still matching the lower-case rule shows that letter case is ignored.
    ASSERT_EQ(mSpy.size(), 1);
    const TWatchAlert alert = Fired()[0];
    EXPECT_EQ(alert.Kind, TWatchAlert::TKind::OnClock);
    EXPECT_EQ(alert.ClockNr, 2);
    EXPECT_EQ(alert.AuctionName, "Lota de Peniche");
    EXPECT_EQ(alert.LotText, "PESCADA T2 A");
    EXPECT_EQ(alert.CheckID, "CHK1");
    EXPECT_EQ(alert.RuleName, "pescada");
    EXPECT_EQ(alert.LimitPrice, 420);
}

TEST_F(WatchAlerts, EachNewLotAndEachClockAlertsAgain)
{
    mAlerts.LotAnnounced(ClockWith(2, "CHK1", "Pescada"));
    mAlerts.LotAnnounced(ClockWith(2, "CHK2", "Pescada"));
    mAlerts.LotAnnounced(ClockWith(3, "CHK1", "Pescada"));
    mAlerts.LotAnnounced(ClockWith(3, "CHK3", "Sardinha"));
    // Three alerts fire: CHK1 and CHK2 on clock 2, and CHK1 again on clock 3, because lots are
    // remembered per clock. The Sardinha lot matches no rule.
    EXPECT_EQ(mSpy.size(), 3);
    // Reset forgets the remembered lots, so the same announcement fires once more.
    mAlerts.Reset();
    mAlerts.LotAnnounced(ClockWith(2, "CHK1", "Pescada"));
    EXPECT_EQ(mSpy.size(), 4);
}

TEST_F(WatchAlerts, MatchingNextLotsAreReportedOnceWithTheirRow)
{
    TClockInfo clock = ClockWith(1, "CHK1", "Sardinha");
    // Next-lot rows are pipe-separated fields: vessel, species, size, quality, presentation and
    // two numbers. Row 0 matches nothing here; row 2 matches the rule.
    clock.NextLots[0] = "Mar Azul|Sardinha|T3|E|Inteiro|12|240.0";
    clock.NextLots[2] = "Mar Azul|Pescada|T2|A|Inteiro|6|90.0";
    mAlerts.LotAnnounced(clock);
    mAlerts.LotAnnounced(clock);
    // The current lot is Sardinha, so the only alert is the Coming one for row 2, and repeating
    // the announcement does not report that row again.
    ASSERT_EQ(mSpy.size(), 1);
    EXPECT_EQ(Fired()[0].Kind, TWatchAlert::TKind::Coming);
    EXPECT_EQ(Fired()[0].NextLotRow, 2);
    EXPECT_EQ(Fired()[0].LotText, "Pescada T2 A");
}

TEST(NextLotMarks, EachRowNamesItsFirstMatchingRule)
{
    const TWatchRuleSet set({PescadaRule()});
    TClockInfo clock = ClockWith(1, "CHK1", "Sardinha");
    clock.NextLots[1] = "Mar Azul|pescada |T2|A|Inteiro|6|90.0";
    clock.NextLots[3] = "Mar Azul|Pescada-X|T2|A|Inteiro|6|90.0";
    // Row 1 matches despite the blank after the species, while row 3's species is another word.
    // The value 0 is the rule's index and -1 marks a row with no match.
    EXPECT_EQ(set.NextLotMatches(clock), (std::array<int, NextLotCount>{-1, 0, -1, -1}));
}

TEST_F(WatchAlerts, InactiveRulesAndClocksOutsideTheRangeStaySilent)
{
    TWatchRule off = PescadaRule();
    off.Active = false;
    mAlerts.SetRules({off});
    mAlerts.LotAnnounced(ClockWith(2, "CHK1", "Pescada"));
    mAlerts.SetRules({PescadaRule()});
    mAlerts.LotAnnounced(ClockWith(0, "CHK1", "Pescada"));
    mAlerts.LotAnnounced(ClockWith(MaxClockNr + 1, "CHK1", "Pescada"));
    EXPECT_EQ(mSpy.size(), 0);
}

TEST_F(WatchAlerts, RememberedLotsStayFewOnALongDay)
{
    // A thousand distinct check IDs on one clock each fire once. Only the most recent lot must
    // stay remembered, so older lots may be forgotten without failing this test.
    for (int lot = 0; lot < 1000; ++lot)
        mAlerts.LotAnnounced(ClockWith(1, "CHK" + QByteArray::number(lot), "Pescada"));
    EXPECT_EQ(mSpy.size(), 1000);
    // The latest lot is still known, so it does not alert twice.
    mAlerts.LotAnnounced(ClockWith(1, "CHK999", "Pescada"));
    EXPECT_EQ(mSpy.size(), 1000);
}

} // namespace
