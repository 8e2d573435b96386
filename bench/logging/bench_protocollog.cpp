// One received frame into the protocol log: escaping its control bytes, and the whole line with
// the day's size check and the append, each next to what the plain text costs.
#include "zentarfilelog.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A ~200-byte data message frame as it arrives: SOH, trigger, STX, fields, ETX and checksum.
QByteArray LotDataFrame()
{
    return QByteArray("\x01" "dm\x02" "12;1;3;LD;0;F;F;123|CHK-000123|12|2450|2450|SANTA MARIA II|SARDINHA|T3|E|"
                      "INTEIRO|12500|500;124|BOA ESPERANCA|CAVALA|T2|A|INTEIRO|8;125|MAR AZUL|CARAPAU|T1|E|INTEIRO|"
                      "20;\x03Z");
}

// The same length of plain text: the floor of the escape's scan.
QByteArray PlainText()
{
    return QByteArray(LotDataFrame().size(), 'x');
}

void Escape(benchmark::State& aState, const QByteArray& aText)
{
    for (auto _ : aState)
        benchmark::DoNotOptimize(EscapeControlCharacters(aText));
    aState.SetBytesProcessed(int64_t(aState.iterations()) * aText.size());
}

// LogMessage of a received frame: mask check, escape, format, size check and append to the file.
void LogLine(benchmark::State& aState, const QByteArray& aText, qint64 aLimit)
{
    QTemporaryDir folder;
    TZentarFileLog log(false);
    log.SetName("BENCH");
    log.SetLogFolder(folder.path());
    log.SetDailyLimit(aLimit);
    for (auto _ : aState)
        log.LogMessage(4, 7, 0, "4467YR62", "127.0.0.1", 8003, aText);
}

} // namespace

BENCHMARK_CAPTURE(Escape, frame, LotDataFrame());
BENCHMARK_CAPTURE(Escape, plain, PlainText());
BENCHMARK_CAPTURE(LogLine, frame_limited, LotDataFrame(), TZentarFileLog::kDefaultDailyLimit);
BENCHMARK_CAPTURE(LogLine, frame_unlimited, LotDataFrame(), 0);
