// Build and parse of typical frames, next to a floor of memchr over the same bytes.
#include "orvomessagetext.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// ~150 bytes, 12 fields, one holding ";", CR and LF.
TVariantArray TwelveFields()
{
    return {"3",        "CHK-000123-20261213", "4467YR62",   "BUYER01",      "2", "12550",
            "125",      "50",                  "1834",       "note; a\r\nb", "1", "F-PADDING-TEXT-FOR-LENGTH-XXXXXXXXXXXXXXXXXXXXXXXX"};
}

// A typical ClockStart: 18 fields.
TVariantArray ClockStartFields()
{
    return {"3", "CHK-000123", "1", "125", "0", "0", "40", "T", "F", "0", "0", "12500", "100", "0", "1", "EUR", "0", "A"};
}

// A ~200-byte data message carrying a lot description.
TVariantArray LotDataFields()
{
    return {"3", "LD", "0", "F", "F",
            "123|CHK-000123|12|2450|2450|SANTA MARIA II|SARDINHA|T3|E|INTEIRO|12500|500",
            "124|BOA ESPERANCA|CAVALA|T2|A|INTEIRO|8", "125|MAR AZUL|CARAPAU|T1|E|INTEIRO|20",
            "126|ESTRELA|POLVO|T4|A|INTEIRO|3", "127|SAO JOSE|PESCADA|T2|E|INTEIRO|11"};
}

// Shared by every build below, so timed frames and the frames parsed or measured come from the
// same settings.
const TOrvoOutgoingFacts kTcp{TOrvoConnectionType::ctTCP, true, false, 0, 17, 0};

void BuildFrame(benchmark::State& state, TVariantArray fields, const char* trigger)
{
    // Only BuildMessageText is inside the timed loop; DoNotOptimize keeps each result from being
    // dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildMessageText(trigger, fields, kTcp));
    // One more build outside the loop gives the frame size; fields and trigger stay fixed, so
    // iterations times that size reads as frame bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * BuildMessageText(trigger, fields, kTcp).size());
}

void ParseFrame(benchmark::State& state, TVariantArray fields, const char* trigger)
{
    // Built once before the loop, so only ParseMessageText is timed, on the exact bytes the build
    // benchmark produces.
    const QByteArray frame = BuildMessageText(trigger, fields, kTcp);
    const TOrvoConnectionFacts conn{TOrvoConnectionType::ctTCP, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMessageText(4, frame, conn));
    // A counter rather than bytes processed, so parse time can be set against the frame length.
    state.counters["frame_bytes"] = double(frame.size());
}

// Walks the same built frame for every ';', as the least work any reader of those bytes must do.
void MemchrFloor(benchmark::State& state, TVariantArray fields, const char* trigger)
{
    const QByteArray frame = BuildMessageText(trigger, fields, kTcp);
    for (auto _ : state) {
        const char* p = frame.constData();
        size_t left = size_t(frame.size());
        int hits = 0;
        // memchr returns null once no ';' lies in the remaining bytes, which ends the walk; a
        // frame without any leaves hits at 0.
        while (const void* hit = std::memchr(p, ';', left)) {
            ++hits;
            const char* next = static_cast<const char*>(hit) + 1;
            // Stepping past the hit keeps left equal to the unread bytes: for "a;b" the hit is at
            // 1, next is two bytes on, left drops from 3 to 1, and the next search finds nothing.
            left -= size_t(next - p);
            p = next;
        }
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

// Each field set runs through build, parse and the memchr floor under one suffix, so the three
// results line up by name.
BENCHMARK_CAPTURE(BuildFrame, twelve_fields_150B, TwelveFields(), "bi");
BENCHMARK_CAPTURE(ParseFrame, twelve_fields_150B, TwelveFields(), "bi");
BENCHMARK_CAPTURE(MemchrFloor, twelve_fields_150B, TwelveFields(), "bi");
BENCHMARK_CAPTURE(BuildFrame, clockstart_cs, ClockStartFields(), "cs");
BENCHMARK_CAPTURE(ParseFrame, clockstart_cs, ClockStartFields(), "cs");
BENCHMARK_CAPTURE(MemchrFloor, clockstart_cs, ClockStartFields(), "cs");
BENCHMARK_CAPTURE(BuildFrame, lotdata_dm_LD, LotDataFields(), "dm");
BENCHMARK_CAPTURE(ParseFrame, lotdata_dm_LD, LotDataFields(), "dm");
BENCHMARK_CAPTURE(MemchrFloor, lotdata_dm_LD, LotDataFields(), "dm");

BENCHMARK_MAIN();
