// The clock frame's price box on each clock tick: the price is sized to fit the box. A run of
// prices of one length (the usual tick) and prices that change length on every tick (the worst
// case, 999.99 and 1000.00 in turn). The frame is shown offscreen so the box has its real width.
#include "quaystyle.h"
#include "clockframe.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

void BM_PriceTick(benchmark::State& aState)
{
    const bool changingLength = aState.range(0) != 0;
    QuayStyle::Apply(*qApp);
    TClockFrame frame;
    frame.setGeometry(8, 107, 448, 390);
    frame.show();
    QApplication::processEvents();
    int price = 99999;
    for (auto _ : aState) {
        price = changingLength ? (price == 99999 ? 100000 : 99999) : (price > 90000 ? price - 7 : 99999);
        frame.Notify(NotifyCode::Price, price);
        benchmark::DoNotOptimize(frame.Price()->text().size());
    }
}
BENCHMARK(BM_PriceTick)->Arg(0)->Arg(1)->ArgName("lengthChanges")->Unit(benchmark::kMicrosecond);

} // namespace

