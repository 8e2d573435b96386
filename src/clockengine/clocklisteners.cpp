/*
 * Both lists refuse null and duplicate entries. Frame notifications go either to every frame or
 * only to the frames whose clock number matches, and they pass through ForEach, so a listener
 * removed during the call is skipped.
 */
#include "clocklisteners.h"

#include <algorithm>

bool TClockListeners::Add(IClockListener* aListener)
{
    if (aListener == nullptr || mListeners.contains(aListener))
        return false;
    mListeners.append(aListener);
    return true;
}

void TClockListeners::AddEventListener(IClockEventListener* aListener)
{
    // Unlike Add, this drops a null or repeated event listener without any result.
    if (aListener != nullptr && !mEventListeners.contains(aListener))
        mEventListeners.append(aListener);
}

bool TClockListeners::IsClockShown(int aClockNr) const
{
    return std::any_of(mListeners.cbegin(), mListeners.cend(),
                       [aClockNr](const IClockListener* aListener) { return aListener->GetClockNr() == aClockNr; });
}

void TClockListeners::NotifyAll(int aCode, const QVariant& aValue)
{
    ForEach([&](IClockListener& aListener) { aListener.Notify(aCode, aValue); });
}

void TClockListeners::NotifyClock(int aClockNr, int aCode, const QVariant& aValue)
{
    ForEach([&](IClockListener& aListener) {
        if (aListener.GetClockNr() == aClockNr)
            aListener.Notify(aCode, aValue);
    });
}
