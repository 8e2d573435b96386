// Matching one announced lot against a buyer's rules: the work the watch list adds to every lot
// record of every clock. Target: 200 rules under 50 us.
#include "watchalerts.h"

#include <benchmark/benchmark.h>

namespace {

// Rules as a busy buyer writes them: most name a species and a size, some a quality list or an
// auction, a few match (the last one), so every rule is looked at.
QList<TWatchRule> Rules(int aCount)
{
    const QStringList species{"Sardinha", "Carapau", "Robalo", "Dourada", "Polvo", "Cavala", "Faneca", "Linguado"};
    QList<TWatchRule> rules;
    for (int i = 0; i < aCount; ++i) {
        TWatchRule rule;
        rule.Name = QStringLiteral("rule %1").arg(i);
        rule.Species = species[i % species.size()];
        rule.Size = QStringLiteral("T%1").arg(i % 4 + 1);
        rule.Quality = i % 3 == 0 ? QStringLiteral("A, E") : QStringLiteral("any");
        rule.Auction = i % 5 == 0 ? QStringLiteral("Lota de Matosinhos") : QString();
        rule.LimitPrice = 300 + i;
        rules.append(rule);
    }
    rules.back().Species = "pescada";
    rules.back().Size = "t2";
    return rules;
}

TClockInfo Lot()
{
    TClockInfo clock;
    clock.ClockNr = 2;
    clock.AuctionName = "Lota de Peniche";
    clock.ShortName = "PENICHE";
    clock.LotCheckID = "CHK1";
    clock.LotNumber = 201;
    clock.Species = "Pescada";
    clock.Size = "T2";
    clock.Quality = "A";
    clock.Presentation = "Inteiro";
    clock.Vessel = "Mar Azul";
    return clock;
}

void BM_RuleSetFirstMatch(benchmark::State& aState)
{
    const TWatchRuleSet set(Rules(static_cast<int>(aState.range(0))));
    const TLotFacts lot = LotFactsOf(Lot());
    for (auto _ : aState)
        benchmark::DoNotOptimize(set.FirstMatch(lot));
}
BENCHMARK(BM_RuleSetFirstMatch)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole announcement: the lot and its four next lots, each matched, as the engine's listener
// sees it. The lot alerts once; the later rounds measure the matching and the already-seen check.
void BM_AlertsLotAnnounced(benchmark::State& aState)
{
    TWatchAlerts alerts;
    alerts.SetRules(Rules(static_cast<int>(aState.range(0))));
    TClockInfo clock = Lot();
    for (int row = 0; row < NextLotCount; ++row)
        clock.NextLots[static_cast<std::size_t>(row)] = "Mar Azul|Carapau|T4|E|Inteiro|10|220.0";
    for (auto _ : aState)
        alerts.LotAnnounced(clock);
}
BENCHMARK(BM_AlertsLotAnnounced)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
