// Stand-in engine libraries for the loader's refusal rules: each build leaves out an export or
// answers a chosen version text.
#include "orvocommengine.h"

#ifdef FAKE_VERSION
extern "C" __attribute__((visibility("default"))) const char* GetVersion()
{
    return FAKE_VERSION;
}
#endif

#ifdef FAKE_FACTORY
namespace {
TOrvoCommEngine* CreateNothing(QObject*)
{
    return nullptr;
}
} // namespace

extern "C" __attribute__((visibility("default"))) TOrvoCommEngineFactory GetCommEngine()
{
    return &CreateNothing;
}
#endif
