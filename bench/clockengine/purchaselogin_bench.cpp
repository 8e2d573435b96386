// The purchase file at its worst size: 400,000 lines (about 30 MB). What the buyer waits for at
// login (the engine's logged-in state, the balance and the invoice times) and for one own
// purchase of the engine, measured on the calling thread as the window would wait for it.
#include "clockengine.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int FileLines = 400'000;
constexpr char LoginID[] = "BENCH";

class TFixedWallClock final : public IWallClock
{
public:
    QDateTime Now() const override { return QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0)); }
};

// Every line inside the 90 days kept, so the clean-up keeps the file at its size.
QByteArray LargePurchaseFile()
{
    QByteArray text;
    text.reserve(FileLines * 80);
    for (int i = 0; i < FileLines; ++i) {
        const int day = 1 + i % 28;
        text += "1;TR" + QByteArray::number(i) + ";417;1250;" + QByteArray::number(day).rightJustified(2, '0')
                + "/06/2024 09:07:02;4;MAR AZUL;SARDINHA;T3;E;INTEIRO;312\r\n";
    }
    return text;
}

class TLargeFileFolder
{
public:
    TLargeFileFolder()
    {
        QDir().mkpath(PurchaseFolder());
        QFile file(PurchaseFolder() + QStringLiteral("transactions.dat"));
        file.open(QIODevice::WriteOnly);
        file.write(LargePurchaseFile());
        QFile auctions(DataFolder() + QStringLiteral("auctions.dat"));
        auctions.open(QIODevice::WriteOnly);
        auctions.write("1=PEN=Peniche\r\n");
    }
    QString DataFolder() const { return mFolder.path() + QStringLiteral("/"); }
    QString PurchaseFolder() const { return DataFolder() + QStringLiteral("TRANSACTIONS/BENCH/"); }

private:
    QTemporaryDir mFolder;
};

std::unique_ptr<TClockEngine> MakeEngine(const TLargeFileFolder& aFolder)
{
    TClockEngineEnvironment environment;
    environment.DataFolder = aFolder.DataFolder();
    environment.WallClock = std::make_shared<TFixedWallClock>();
    environment.CommandLine = QStringList();
    auto engine = std::make_unique<TClockEngine>(std::move(environment));
    engine->SetLoginID(LoginID);
    return engine;
}

void LogIn(TClockEngine& aEngine)
{
    aEngine.ConnectionStateChanged(nullptr, ConnectionState::ServerLoggedIn, QByteArray(ServerNetworkID));
    aEngine.BalanceInfoReceived("0000000100000000000000500000", false);
    aEngine.InvoiceInfoReceived("PEN@150620241200");
}

void Report(benchmark::State& aState, std::vector<double> aMillis)
{
    std::sort(aMillis.begin(), aMillis.end());
    aState.counters["median_ms"] = aMillis[aMillis.size() / 2];
    aState.counters["max_ms"] = aMillis.back();
}

void BM_LoginWith400000Purchases(benchmark::State& aState)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quay.*=false"));
    const TLargeFileFolder folder;
    std::vector<double> millis;
    std::vector<double> backgroundMillis;
    for (auto _ : aState) {
        aState.PauseTiming();
        std::unique_ptr<TClockEngine> engine = MakeEngine(folder);
        aState.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        LogIn(*engine);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        aState.PauseTiming();
        // Until the credit is shown: the clean-up and the credit's reading of the file, which
        // run beside the login on a thread of their own.
        engine->FinishPurchaseFileWork();
        backgroundMillis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        engine.reset();
        aState.ResumeTiming();
    }
    std::sort(backgroundMillis.begin(), backgroundMillis.end());
    aState.counters["credit_shown_median_ms"] = backgroundMillis[backgroundMillis.size() / 2];
    Report(aState, std::move(millis));
}

void BM_OnePurchaseAppendedTo400000(benchmark::State& aState)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quay.*=false"));
    const TLargeFileFolder folder;
    std::unique_ptr<TClockEngine> engine = MakeEngine(folder);
    LogIn(*engine);
    engine->FinishPurchaseFileWork();
    std::vector<double> millis;
    int number = 0;
    for (auto _ : aState) {
        const QByteArray transaction = "NEW" + QByteArray::number(number++) + "|417|1250|x|4|BENCH|312";
        const auto start = std::chrono::steady_clock::now();
        engine->TransactionReceived(1, transaction);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(aState, std::move(millis));
}

BENCHMARK(BM_LoginWith400000Purchases)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OnePurchaseAppendedTo400000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
