// A price tick on every running clock of the wall, painted: one frame against four, per frame.
// Each iteration steps every shown frame's price once and lets the window paint, so the time per
// iteration divided by the frames is what one frame's tick costs with its neighbours running.
// The counter otherFramesPainted says how many paint events a tick of the first frame alone
// caused in the other frames: none, when a price box repaints only itself.
#include "clockframe.h"
#include "clockwall.h"
#include "quaystyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// Counts paint events of the widgets it watches.
class TPaintCounter : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint)
            ++Count;
        return QObject::eventFilter(aWatched, aEvent);
    }
};

void Watch(QWidget* aFrame, TPaintCounter& aCounter)
{
    aFrame->installEventFilter(&aCounter);
    for (QWidget* child : aFrame->findChildren<QWidget*>())
        child->installEventFilter(&aCounter);
}

void BM_WallPriceTick(benchmark::State& aState)
{
    const int frames = static_cast<int>(aState.range(0));
    QuayStyle::Apply(*qApp);
    TClockWall wall;
    wall.SetFrameCount(frames);
    // Each frame its drawn size, as two frames have in the window's first size.
    wall.resize(frames == 1 ? QSize(455, 500) : QSize(914, 1004));
    wall.show();
    QApplication::processEvents();
    const QList<TClockFrame*> shown = wall.ShownFrames();

    // One tick of the first frame: who paints?
    TPaintCounter others;
    for (TClockFrame* frame : shown.mid(1))
        Watch(frame, others);
    shown.front()->Notify(NotifyCode::Price, 99999);
    QApplication::processEvents();
    others.Count = 0;
    shown.front()->Notify(NotifyCode::Price, 99992);
    QApplication::processEvents();
    const int othersPainted = others.Count;

    int price = 99999;
    for (auto _ : aState) {
        price = price > 90000 ? price - 7 : 99999;
        for (TClockFrame* frame : shown)
            frame->Notify(NotifyCode::Price, price);
        QApplication::processEvents();
    }
    // Frame ticks per second of process CPU time: its inverse is the CPU one frame's tick costs.
    aState.SetItemsProcessed(aState.iterations() * frames);
    aState.counters["otherFramesPainted"] = othersPainted;
}
BENCHMARK(BM_WallPriceTick)->Arg(1)->Arg(4)->ArgName("frames")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
