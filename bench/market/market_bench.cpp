// The market memory under load. Recording: 10,000 sales handed to the recorder as the engine
// would, one call each on the calling (GUI) thread; the figures are the whole time until they are
// on disk and the longest single call, which is the longest the GUI thread is held. Questions:
// a file of one million generated sales over a year, as the market window and the clock frame
// ask it. Counters are in milliseconds or microseconds as their names say.
#include "marketrecorder.h"
#include "marketstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

const QList<QByteArray> Halls = {"Lota de Matosinhos", "Lota de Peniche", "Lota de Aveiro"};
const QList<QByteArray> Species = {"Sardinha", "Pescada", "Carapau", "Linguado", "Robalo", "Dourada", "Polvo",
                                   "Cavala", "Faneca", "Raia", "Safio", "Choco"};
const QList<QByteArray> Sizes = {"T1", "T2", "T3", "T4"};
const QList<QByteArray> Grades = {"E", "A", "B"};

// Sales as the engine hands them over, spread over aDays days ending today.
class TSaleGenerator
{
public:
    explicit TSaleGenerator(std::uint32_t aSeed) : mRandom(aSeed) {}

    TSaleRecord Next(const QDateTime& aTime)
    {
        TSaleRecord sale;
        sale.Time = aTime;
        sale.ClockNr = Pick(3) + 1;
        sale.AuctionName = Halls[Pick(Halls.size())];
        sale.AuctionShortName = sale.AuctionName.left(5);
        sale.CheckID = "K" + QByteArray::number(++mSerial);
        sale.LotNumber = int(mSerial % 1000);
        sale.Vessel = "Mar Azul";
        const int kind = Pick(Species.size());
        sale.Species = Species[kind];
        sale.Size = Sizes[Pick(Sizes.size())];
        sale.Quality = Grades[Pick(Grades.size())];
        sale.Presentation = "Inteiro";
        sale.Boxes = Pick(12) + 1;
        sale.WeightTenths = sale.Boxes * 200;
        sale.Price = 300 + kind * 150 + Pick(400);
        sale.BuyerNr = QByteArray::number(900 + Pick(40));
        sale.Own = Pick(20) == 0;
        sale.Reference = "T" + QByteArray::number(mSerial);
        return sale;
    }

private:
    int Pick(qsizetype aCount) { return std::uniform_int_distribution<int>(0, int(aCount) - 1)(mRandom); }

    std::mt19937 mRandom;
    qint64 mSerial = 0;
};

void BM_Record10000Sales(benchmark::State& state)
{
    constexpr int Sales = 10000;
    for (auto _ : state) {
        QTemporaryDir folder;
        TMarketRecorder recorder(folder.filePath("market.db"));
        recorder.Start();
        recorder.Flush(); // the file is open: the figure is the recording, not the creation
        TSaleGenerator generator(1);
        std::vector<TSaleRecord> sales;
        sales.reserve(Sales);
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < Sales; ++i)
            sales.push_back(generator.Next(now.addMSecs(i)));

        double worst = 0;
        std::vector<double> calls;
        calls.reserve(Sales);
        const auto start = TClock::now();
        for (const TSaleRecord& sale : sales) {
            const auto before = TClock::now();
            recorder.SaleSeen(sale);
            const std::chrono::duration<double, std::micro> held = TClock::now() - before;
            calls.push_back(held.count());
            worst = std::max(worst, held.count());
        }
        const std::chrono::duration<double, std::milli> handed = TClock::now() - start;
        recorder.Flush();
        const std::chrono::duration<double, std::milli> written = TClock::now() - start;
        QCoreApplication::processEvents();
        if (!recorder.IsRecording()) {
            state.SkipWithError("the recorder failed");
            return;
        }
        // The same loop without the recorder: on a busy machine the scheduler alone takes the
        // thread away now and then, and that floor belongs beside the worst call.
        // Each step copies a sale, as the recorder's queue does, for as long as the recorder's
        // loop took.
        double floor = 0;
        std::vector<TSaleRecord> copies;
        copies.reserve(Sales);
        for (const auto floorStart = TClock::now(); TClock::now() - floorStart < handed;) {
            if (copies.size() == Sales)
                copies.clear();
            const auto before = TClock::now();
            copies.push_back(sales[copies.size()]);
            floor = std::max(floor, std::chrono::duration<double, std::micro>(TClock::now() - before).count());
        }
        std::sort(calls.begin(), calls.end());
        state.SetIterationTime(written.count() / 1000.0);
        state.counters["idle_loop_worst_us"] = floor;
        state.counters["handed_ms"] = handed.count();
        state.counters["on_disk_ms"] = written.count();
        state.counters["gui_call_median_us"] = calls[calls.size() / 2];
        state.counters["gui_call_p99_us"] = calls[calls.size() * 99 / 100];
        state.counters["gui_call_worst_us"] = worst;
    }
}
BENCHMARK(BM_Record10000Sales)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One million sales over 365 days (about 2,700 a day), made once per run.
class TMillionSales
{
public:
    static TMillionSales& Instance()
    {
        static TMillionSales instance;
        return instance;
    }
    QString Path() const { return mFolder.filePath("market.db"); }
    QDate Today() const { return mToday; }
    double GenerationSeconds() const { return mSeconds; }
    double FileMegabytes() const { return double(QFileInfo(Path()).size()) / 1e6; }

private:
    TMillionSales()
    {
        constexpr int Total = 1'000'000;
        constexpr int Days = 365;
        constexpr int Batch = 20'000;
        const auto start = TClock::now();
        TMarketStore store(Path());
        store.Open();
        TSaleGenerator generator(2);
        const QDateTime first(mToday.addDays(-(Days - 1)), QTime(5, 0));
        QList<TSaleRecord> batch;
        batch.reserve(Batch);
        for (int i = 0; i < Total; ++i) {
            // In time order, as they happen: each day from five in the morning on.
            const int day = int(qint64(i) * Days / Total);
            const int within = i - int(qint64(day) * Total / Days);
            batch.append(generator.Next(first.addDays(day).addSecs(within * 3)));
            if (batch.size() == Batch) {
                store.Record(batch);
                batch.clear();
            }
        }
        if (!batch.isEmpty())
            store.Record(batch);
        mSeconds = std::chrono::duration<double>(TClock::now() - start).count();
    }

    QTemporaryDir mFolder;
    QDate mToday = QDate::currentDate();
    double mSeconds = 0;
};

// The market window opening on today: a new read-only connection and today's groups.
void BM_OpenAndTodaysGroupsAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    qsizetype groups = 0;
    for (auto _ : state) {
        TMarketStore store(file.Path());
        store.Open(TMarketStore::TMode::ReadOnly);
        groups = store.Groups(TMarketRange::Day(file.Today())).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = double(groups);
    state.counters["generation_s"] = file.GenerationSeconds();
    state.counters["file_MB"] = file.FileMegabytes();
}
BENCHMARK(BM_OpenAndTodaysGroupsAtAMillion)->Unit(benchmark::kMillisecond);

// The step to version 3 on a year of sales: a copy of the million-sale file made back into what
// version 2 kept (the texts as byte strings), then opened for writing, which migrates it.
void BM_MigrateToTextAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString path = folder.filePath("market.db");
        QFile::copy(file.Path(), path);
        {
            const QString name = "version-two";
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", name);
            raw.setDatabaseName(path);
            raw.open();
            QSqlQuery query(raw);
            query.exec("UPDATE sale SET auction = CAST(auction AS BLOB), auction_short = CAST(auction_short AS BLOB),"
                       " check_id = CAST(check_id AS BLOB), vessel = CAST(vessel AS BLOB),"
                       " species = CAST(species AS BLOB), size = CAST(size AS BLOB), quality = CAST(quality AS BLOB),"
                       " presentation = CAST(presentation AS BLOB), buyer = CAST(buyer AS BLOB),"
                       " reference = CAST(reference AS BLOB)");
            query.exec("PRAGMA user_version = 2");
            query.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            query = QSqlQuery();
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        const auto start = TClock::now();
        TMarketStore store(path);
        if (store.Open().MigratedFrom != 2) {
            state.SkipWithError("the file was not migrated from version 2");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    }
    state.counters["file_MB"] = file.FileMegabytes();
}
BENCHMARK(BM_MigrateToTextAtAMillion)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Wider ranges the window offers: a month, and the whole year, on all halls.
void BM_GroupsOfARangeAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    TMarketStore store(file.Path());
    store.Open(TMarketStore::TMode::ReadOnly);
    const TMarketRange range{file.Today().addDays(-int(state.range(0)) + 1), file.Today(), {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Groups(range));
}
BENCHMARK(BM_GroupsOfARangeAtAMillion)->ArgName("days")->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);

// One row's chart for today on one hall.
void BM_TodaysPricesOfOneFishAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    TMarketStore store(file.Path());
    store.Open(TMarketStore::TMode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prices(TMarketRange::Day(file.Today(), Halls[0]), {"Pescada", "T2", "E"}));
}
BENCHMARK(BM_TodaysPricesOfOneFishAtAMillion)->Unit(benchmark::kMicrosecond);

// The clock frame's line for a new lot: answered from the recorder's memory (what the frame
// calls), and, for comparison, the same question put to the file.
void BM_GoingPriceLineForANewLotAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    const bool fromFile = state.range(0) != 0;
    TMarketStore store(file.Path());
    TMarketRecorder recorder(file.Path());
    if (fromFile) {
        store.Open(TMarketStore::TMode::ReadOnly);
    } else {
        recorder.Start();
        recorder.Flush();
        QCoreApplication::processEvents(); // today's prices arrive from the worker
    }
    qsizetype lot = 0;
    std::int64_t sales = 0;
    for (auto _ : state) {
        const TMarketKey key{Species[lot % Species.size()], Sizes[lot % Sizes.size()], Grades[lot % Grades.size()]};
        const QByteArray& hall = Halls[lot % Halls.size()];
        ++lot;
        const TGoingPrice price = fromFile ? store.GoingPrice(file.Today(), hall, key) : recorder.GoingPrice(hall, key);
        sales += price.Sales;
        benchmark::DoNotOptimize(price);
    }
    if (sales == 0)
        state.SkipWithError("no sales today");
}
BENCHMARK(BM_GoingPriceLineForANewLotAtAMillion)->ArgName("from_file")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The hall choices of the market window.
void BM_AuctionsAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    TMarketStore store(file.Path());
    store.Open(TMarketStore::TMode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Auctions());
}
BENCHMARK(BM_AuctionsAtAMillion)->Unit(benchmark::kMillisecond);

// Loading today's prices at start (on the worker, not the GUI thread).
void BM_TodaysPricesAtStartAtAMillion(benchmark::State& state)
{
    TMillionSales& file = TMillionSales::Instance();
    TMarketStore store(file.Path());
    store.Open(TMarketStore::TMode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.DayPrices(file.Today()));
}
BENCHMARK(BM_TodaysPricesAtStartAtAMillion)->Unit(benchmark::kMillisecond);

} // namespace
