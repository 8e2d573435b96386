// Benchmark main with a QCoreApplication, for benches that need an event loop (sockets, timers,
// queued calls) but no widgets.
#include "benchrun.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
