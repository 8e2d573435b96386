// The library's only two exported symbols; everything else is hidden (see CMakeLists.txt).
#include "orvocommunicationengine.h"

#include <QThread>

namespace {

TOrvoCommEngine* CreateEngine(QObject* aOwner)
{
    auto* engine = new TOrvoCommunicationEngine();
    // Callbacks are made on the owner's thread: the engine's sockets must live there.
    if (aOwner && aOwner->thread() != engine->thread())
        engine->moveToThread(aOwner->thread());
    return engine;
}

const QByteArray LibraryVersion = QByteArray("3.") + QByteArray(TOrvoCommunicationEngine::Version).mid(2);

} // namespace

extern "C" __attribute__((visibility("default"))) const char* GetVersion()
{
    return LibraryVersion.constData();
}

extern "C" __attribute__((visibility("default"))) TOrvoCommEngineFactory GetCommEngine()
{
    return &CreateEngine;
}
