// The market's windows at a million recorded sales over a year: the market window opening on
// today (reading the file, filling the auction list, grouping, filling the table), one row's chart,
// and the clock frames' lines when a new lot is announced (what the GUI thread does then). Runs
// without a display unless QT_QPA_PLATFORM says otherwise.
#include "marketlink.h"
#include "marketstore.h"
#include "marketwindow.h"

#include <QCoreApplication>
#include <QLineSeries>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

const QList<QByteArray> Halls = {"Lota de Matosinhos", "Lota de Peniche", "Lota de Aveiro"};
const QList<QByteArray> Species = {"Sardinha", "Pescada", "Carapau", "Linguado", "Robalo", "Dourada", "Polvo",
                                   "Cavala", "Faneca", "Raia", "Safio", "Choco"};
const QList<QByteArray> Sizes = {"T1", "T2", "T3", "T4"};
const QList<QByteArray> Grades = {"E", "A", "B"};

// One million sales over 365 days ending today, about 2,700 a day from five in the morning on,
// made once per run.
class TMillionSales
{
public:
    static TMillionSales& Instance()
    {
        static TMillionSales instance;
        return instance;
    }
    QString Path() const { return mFolder.filePath(QString::fromLatin1(MarketFileName)); }
    QString Folder() const { return mFolder.path() + QLatin1Char('/'); }
    QDate Today() const { return mToday; }

private:
    TMillionSales()
    {
        constexpr int Total = 1'000'000;
        constexpr int Days = 365;
        constexpr int Batch = 20'000;
        std::mt19937 random(3);
        const auto pick = [&random](qsizetype aCount) {
            return std::uniform_int_distribution<int>(0, int(aCount) - 1)(random);
        };
        TMarketStore store(Path());
        store.Open();
        const QDateTime first(mToday.addDays(-(Days - 1)), QTime(5, 0));
        QList<TSaleRecord> batch;
        batch.reserve(Batch);
        for (int i = 0; i < Total; ++i) {
            const int day = int(qint64(i) * Days / Total);
            const int within = i - int(qint64(day) * Total / Days);
            TSaleRecord sale;
            sale.Time = first.addDays(day).addSecs(within * 3);
            sale.ClockNr = pick(3) + 1;
            sale.AuctionName = Halls[pick(Halls.size())];
            sale.LotNumber = i % 1000;
            sale.Vessel = "Mar Azul";
            const int kind = pick(Species.size());
            sale.Species = Species[kind];
            sale.Size = Sizes[pick(Sizes.size())];
            sale.Quality = Grades[pick(Grades.size())];
            sale.Presentation = "Inteiro";
            sale.Boxes = pick(12) + 1;
            sale.WeightTenths = sale.Boxes * 200;
            sale.Price = 300 + kind * 150 + pick(400);
            sale.BuyerNr = QByteArray::number(900 + pick(40));
            sale.Own = pick(20) == 0;
            sale.Reference = "T" + QByteArray::number(i);
            batch.append(sale);
            if (batch.size() == Batch) {
                store.Record(batch);
                batch.clear();
            }
        }
        if (!batch.isEmpty())
            store.Record(batch);
    }

    QTemporaryDir mFolder;
    QDate mToday = QDate::currentDate();
};

// The buyer presses the market button: a new window reads the file and shows today's table.
void BM_OpenMarketWindowOnToday(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    int rows = 0;
    for (auto _ : state) {
        TfrmMarket window(file.Path(), 3);
        window.Today = file.Today();
        window.FormShow();
        rows = window.Groups->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenMarketWindowOnToday)->Unit(benchmark::kMillisecond);

// A click on a row: that fish's prices of the chosen days read and drawn into the chart's series.
void BM_ChartOfARow(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    TfrmMarket window(file.Path(), 3);
    window.Today = file.Today();
    window.FormShow();
    window.DteFrom->setDate(file.Today().addDays(-int(state.range(0)) + 1));
    window.LoadTable();
    int row = 0;
    for (auto _ : state) {
        window.ShowChart(row);
        row = (row + 1) % std::max(1, window.Groups->rowCount());
    }
    state.counters["points"] = window.Chart->Trend()->count();
}
BENCHMARK(BM_ChartOfARow)->ArgName("days")->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

// A new lot on a clock: both clock frames' lines worked out and shown, as the GUI thread does
// when the engine announces a lot.
void BM_LinesForANewLot(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    qint64 lines = 0;
    const auto target = [&lines](int aClockNr) {
        return TMarketLineTarget{[aClockNr] { return aClockNr; },
                                 [&lines](const QString& aLine) { lines += aLine.isEmpty() ? 0 : 1; }};
    };
    TMarketLink link(file.Folder(), {target(1), target(2)});
    link.Start();
    link.Recorder().Flush();
    QCoreApplication::processEvents(); // today's prices arrive from the worker
    TClockInfo clock;
    clock.ClockNr = 1;
    qsizetype lot = 0;
    for (auto _ : state) {
        clock.AuctionName = Halls[lot % Halls.size()];
        clock.Species = Species[lot % Species.size()];
        clock.Size = Sizes[lot % Sizes.size()];
        clock.Quality = Grades[lot % Grades.size()];
        ++lot;
        link.LotAnnounced(clock);
    }
    if (lines == 0)
        state.SkipWithError("no line: no sales today");
}
BENCHMARK(BM_LinesForANewLot)->Unit(benchmark::kMicrosecond);

} // namespace
