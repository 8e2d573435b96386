// The clock frame's price step with a credit reported: the whole lot weighed against it on every
// tick. With a credit that covers the lot (the usual case, nothing to show) and one that does not
// (the shortfall text changes on every tick), beside the price box's own work.
#include "quaystyle.h"
#include "clockframe.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

void BM_PriceTickAgainstCredit(benchmark::State& aState)
{
    const bool creditShort = aState.range(0) != 0;
    QuayStyle::Apply(*qApp);
    TClockFrame frame;
    frame.setGeometry(8, 107, 448, 390);
    frame.show();
    frame.Notify(10, 246.0); // 246 kg: 2459.98 at 9.99
    frame.Notify(NotifyCode::Credit, creditShort ? QByteArray("100.00|255") : QByteArray("999999.00|32768"));
    QApplication::processEvents();
    int price = 1000;
    for (auto _ : aState) {
        price = price > 900 ? price - 1 : 1000;
        frame.Notify(NotifyCode::Price, price);
        benchmark::DoNotOptimize(frame.CreditShortfall()->text().size());
    }
}
BENCHMARK(BM_PriceTickAgainstCredit)->Arg(0)->Arg(1)->ArgName("short")->Unit(benchmark::kMicrosecond);

} // namespace
