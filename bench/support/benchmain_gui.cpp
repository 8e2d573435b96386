// Benchmark main with a QApplication, for benches that build widgets. Runs without a display
// unless QT_QPA_PLATFORM says otherwise.
#include "benchrun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
