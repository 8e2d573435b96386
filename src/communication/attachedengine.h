// The clock engine the communication module reports to, and the link it names as the reporter.
// The engine may detach itself inside any call it receives, so every user asks Get() afresh
// before each call instead of keeping the pointer.
#pragma once

#include "clockcommon.h"

class TAttachedEngine
{
public:
    explicit TAttachedEngine(ICommLink& aLink) : mLink(aLink) {}

    TCallbackInterfaceObject* Get() const { return mEngine; }
    void Set(TCallbackInterfaceObject* aEngine) { mEngine = aEngine; }
    ICommLink* Link() const { return &mLink; }

private:
    ICommLink& mLink;
    TCallbackInterfaceObject* mEngine = nullptr; // not owned
};
