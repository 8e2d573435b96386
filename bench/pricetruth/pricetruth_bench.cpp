// Where the price of a buy lands against the auction's clock: quaysim runs as a child process with
// its own emulated line (this kernel has no netem), the desk runs headless here, and the buy key is
// pressed at random moments of many clock runs. quaysim logs the gateway's price at each buy's
// arrival; the table gives, per row, the shares of buys at that price, a step high or low, further
// off and refused, with the desk's line-delay lead on and, as the reference, off. Two long rows run
// a lot of 700 steps at 25 ms with quaysim at --speed 3 and 1.5 and buy after 600 steps: a desk that
// drifted from the gateway would be steps off there.
// A plain console program rather than a Google Benchmark: it measures shares of buys, not time.
//
//   bench_pricetruth [--buys N] [--long-buys N] [--rows lo,lo-ref,...] [--seed N] [--logs DIR]
#include "pricetruthrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>

namespace {

struct TBenchRow
{
    TPriceTruthRow Row;
    bool Long = false;
    int Index = 0; // its place among all rows: its loopback pair and its seed
};

QList<TBenchRow> BenchRows()
{
    QList<TBenchRow> rows;
    auto pair = [&](const QByteArray& aName, int aStepMs, int aDelayMs, int aJitterMs, double aLoss) {
        TPriceTruthRow row;
        row.Name = aName;
        row.StepMs = aStepMs;
        row.DelayMs = aDelayMs;
        row.JitterMs = aJitterMs;
        row.LossPercent = aLoss;
        rows.append({row, false});
        row.Name = aName + "-ref";
        row.Lead = false;
        rows.append({row, false});
    };
    pair("lo", 25, 0, 0, 0);
    pair("d20", 50, 20, 5, 0);
    pair("d50", 100, 50, 10, 0);
    pair("loss", 50, 20, 5, 1);
    // 25 ms announced at both speeds: 75 / 3 exactly, 38 / 1.5 = 25.33 told as 25 and stepped at 25.
    auto longRow = [&](const QByteArray& aName, double aSpeed, int aTickMs) {
        TPriceTruthRow row;
        row.Name = aName;
        row.StepMs = 25;
        row.Speed = aSpeed;
        row.ScenarioTickMs = aTickMs;
        row.PressFromSteps = 600;
        row.PressSpanSteps = 1;
        row.StartPrice = 8000; // 700 steps of 10 down to the minimum
        row.MinimumPrice = 1000;
        rows.append({row, true});
    };
    longRow("long3", 3, 75);
    longRow("long1.5", 1.5, 38);
    return rows;
}

QByteArray Share(int aCount, int aOf)
{
    return aOf > 0 ? QByteArray::number(100.0 * aCount / aOf, 'f', 1) + "%" : QByteArray("-");
}

void Print(const QByteArray& aText)
{
    std::fputs(aText.constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Buys at random moments against quaysim over an emulated line; "
                                                    "shares of buys at the gateway's price on arrival."));
    parser.addHelpOption();
    const QCommandLineOption buys(QStringLiteral("buys"), QStringLiteral("Buys per row (default 200)."),
                                  QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption longBuys(QStringLiteral("long-buys"),
                                      QStringLiteral("Buys per long row, after 600 steps each (default 3)."),
                                      QStringLiteral("n"), QStringLiteral("3"));
    const QList<TBenchRow> all = BenchRows();
    QByteArrayList names;
    for (const TBenchRow& row : all)
        names.append(row.Row.Name);
    const QCommandLineOption rowsOption(
        QStringLiteral("rows"),
        QStringLiteral("The rows to run, by name: %1 (default all; -ref: the lead off).").arg(QString::fromLatin1(names.join(", "))),
        QStringLiteral("a,b"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the first row (default 1)."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption logs(QStringLiteral("logs"), QStringLiteral("Keep quaysim's log of each row in <dir>."),
                                  QStringLiteral("dir"));
    parser.addOptions({buys, longBuys, rowsOption, seed, logs});
    parser.process(app);
    // The table is the output: the desk's own debug lines would bury it.
    QLoggingCategory::setFilterRules(QStringLiteral("quay.*.debug=false"));

    const int buyCount = std::max(1, parser.value(buys).toInt());
    const int longBuyCount = std::max(1, parser.value(longBuys).toInt());
    const std::uint32_t firstSeed = parser.value(seed).toUInt();
    const QStringList wanted = parser.value(rowsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<TBenchRow> rows;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (wanted.isEmpty() || wanted.contains(QString::fromLatin1(all[i].Row.Name))) {
            rows.append(all[i]);
            rows.last().Index = int(i);
        }
    }
    if (rows.isEmpty()) {
        Print("bench_pricetruth: no such row; rows are " + names.join(',') + "\n");
        return 1;
    }
    if (parser.isSet(logs))
        QDir().mkpath(parser.value(logs));

    Print("Buys against quaysim: the gateway's price when each buy arrived, from quaysim's log.\n"
          "The line is quaysim's own emulation (--line-delay/-jitter/-loss, each way; this kernel has no netem).\n"
          "Lead: the desk's price run starts the gateway line's round trip early (off = [LINE] COMPENSATEDELAY=0).\n"
          "Rows press F1 uniformly 0..20 steps after the desk saw the start; long rows 600..601 steps.\n\n");
    const QByteArray header = QByteArray("row").leftJustified(9) + QByteArray("line").leftJustified(28)
                              + QByteArray("step").leftJustified(7) + QByteArray("speed").leftJustified(6)
                              + QByteArray("lead").leftJustified(5) + QByteArray("buys").rightJustified(5)
                              + QByteArray("exact").rightJustified(8) + QByteArray("+1").rightJustified(7)
                              + QByteArray("-1").rightJustified(7) + QByteArray("2+off").rightJustified(7)
                              + QByteArray("refused").rightJustified(8) + QByteArray("p99|st|").rightJustified(8)
                              + QByteArray("rtt ms").rightJustified(8) + QByteArray("time").rightJustified(7) + "\n";
    Print(header);
    int failures = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TPriceTruthRow& row = rows[i].Row;
        const int rowIndex = rows[i].Index;
        const std::uint32_t rowSeed = firstSeed + std::uint32_t(rowIndex);
        const QString logFile = parser.isSet(logs)
                                    ? QDir(parser.value(logs)).filePath(QString::fromLatin1(row.Name) + QStringLiteral(".log"))
                                    : QString();
        QElapsedTimer elapsed;
        elapsed.start();
        const TPriceTruthResult result =
            RunPriceTruthRow(row, rows[i].Long ? longBuyCount : buyCount, rowIndex, rowSeed, logFile);
        const TArrivalTally& t = result.Tally;
        const int onRun = t.Buys - t.NotOnRun;
        QByteArray line = row.Name.leftJustified(9) + LineText(row).leftJustified(28)
                          + (QByteArray::number(row.StepMs) + " ms").leftJustified(7)
                          + QByteArray::number(row.Speed).leftJustified(6) + QByteArray(row.Lead ? "on" : "off").leftJustified(5)
                          + QByteArray::number(t.Buys).rightJustified(5) + Share(t.AtPrice, onRun).rightJustified(8)
                          + Share(t.OneHigh, onRun).rightJustified(7) + Share(t.OneLow, onRun).rightJustified(7)
                          + Share(t.MoreOff, onRun).rightJustified(7) + QByteArray::number(t.RefusedForPrice).rightJustified(8)
                          + QByteArray::number(t.P99AbsSteps()).rightJustified(8)
                          + QByteArray::number(result.RoundTripMs, 'f', 1).rightJustified(8)
                          + (QByteArray::number(elapsed.elapsed() / 1000) + " s").rightJustified(7) + "\n";
        if (t.NotOnRun > 0 || result.DeskRefused > 0 || result.Pressed != t.Buys + result.DeskRefused)
            line += "         pressed " + QByteArray::number(result.Pressed) + ", sent nothing "
                    + QByteArray::number(result.DeskRefused) + ", judged on no running offer "
                    + QByteArray::number(t.NotOnRun) + "\n";
        if (!result.Ok) {
            line += "         FAILED: " + result.Error.toLocal8Bit() + "\n";
            ++failures;
        }
        Print(line);
    }
    Print("\nexact, +1, -1, 2+off: shares of the buys judged on a running offer; refused: refused for a price below the "
          "clock;\np99|st|: 99th percentile of |steps|; rtt ms: the desk's round-trip estimate of the gateway line at "
          "the row's end.\n");
    return failures == 0 ? 0 : 2;
}
