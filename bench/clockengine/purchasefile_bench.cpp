// Appending one purchase to a purchase file that already holds 10,000 lines: one write at the
// end of the file, flushed to disk.
#include "purchasefile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

QByteArray PurchaseLine(int aNumber)
{
    return "3;TR" + QByteArray::number(aNumber) + ";417;1250;05/03/2024 09:07:02;4;MAR AZUL;SARDINHA;T3;E;INTEIRO;312";
}

void BM_AppendPurchaseTo10000Lines(benchmark::State& aState)
{
    QTemporaryDir folder;
    TPurchaseFile file(folder.path() + '/', "BENCH");
    file.CreateFolder();
    QList<QByteArray> lines;
    for (int i = 0; i < 10000; ++i)
        lines.append(PurchaseLine(i));
    file.WriteLines(lines);

    std::vector<double> millis;
    int number = 10000;
    for (auto _ : aState) {
        const auto start = std::chrono::steady_clock::now();
        file.Append(PurchaseLine(number++));
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (number % 100 == 0) { // keep the file near 10,000 lines
            aState.PauseTiming();
            file.WriteLines(lines);
            aState.ResumeTiming();
        }
    }
    std::sort(millis.begin(), millis.end());
    aState.counters["median_ms"] = millis[millis.size() / 2];
    aState.counters["p90_ms"] = millis[millis.size() * 9 / 10];
}

BENCHMARK(BM_AppendPurchaseTo10000Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
