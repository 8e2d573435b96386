// Whether automatic buys may happen at all: one switch over every rule. It starts disarmed at
// every run of the program, so rules switched to auto-buy in an earlier run buy nothing until the
// buyer arms them (and confirms, once per run) again. Esc and the disarm button disarm at once.
#pragma once

#include <QObject>

class TAutoBuyArming final : public QObject
{
    Q_OBJECT

public:
    explicit TAutoBuyArming(QObject* aParent = nullptr) : QObject(aParent) {}

    bool IsArmed() const { return mArmed; }
    // The buyer's confirmation is the caller's to ask; this only records the outcome.
    void Arm() { Set(true); }
    void Disarm() { Set(false); }

signals:
    void ArmedChanged(bool aArmed);

private:
    void Set(bool aArmed)
    {
        if (mArmed == aArmed)
            return;
        mArmed = aArmed;
        emit ArmedChanged(mArmed);
    }

    bool mArmed = false;
};
