// The engine's two audiences: the frames (IClockListener), told by notification code, and the
// parts beside the buying screen (IClockEventListener), told about lots, starts, ticks and sales.
// Each call goes to the listeners as they were when it began and checks that its listener is
// still registered, so a listener may remove itself or another from inside a notification.
#pragma once

#include "clockcommon.h"
#include "clockevents.h"

#include <QList>
#include <QVariant>

class TClockListeners
{
public:
    // False when aListener is null or registered already.
    bool Add(IClockListener* aListener);
    bool Contains(IClockListener* aListener) const { return mListeners.contains(aListener); }
    void Remove(IClockListener* aListener) { mListeners.removeOne(aListener); }
    void AddEventListener(IClockEventListener* aListener);
    void RemoveEventListener(IClockEventListener* aListener) { mEventListeners.removeOne(aListener); }
    bool HasEventListeners() const { return !mEventListeners.isEmpty(); }

    // A frame shows aClockNr.
    bool IsClockShown(int aClockNr) const;

    void NotifyAll(int aCode, const QVariant& aValue);
    // Only the frames showing aClockNr.
    void NotifyClock(int aClockNr, int aCode, const QVariant& aValue);

    template <typename TCall> void ForEach(TCall aCall)
    {
        const QList<IClockListener*> listeners = mListeners;
        for (IClockListener* listener : listeners) {
            if (mListeners.contains(listener))
                aCall(*listener);
        }
    }

    template <typename TCall> void ForEachEventListener(TCall aCall)
    {
        const QList<IClockEventListener*> listeners = mEventListeners;
        for (IClockEventListener* listener : listeners) {
            if (mEventListeners.contains(listener))
                aCall(*listener);
        }
    }

private:
    QList<IClockListener*> mListeners;
    QList<IClockEventListener*> mEventListeners;
};
