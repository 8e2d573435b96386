// TAmountEntry: the box for a typed amount, laid over the frame's boxes panel while the auction
// waits for one. Return sends the amount, and so does the auction's time-out with what was typed
// so far; until then the box keeps the focus, because the auction waits for this amount.
#pragma once

#include <QSpinBox>

class QTimer;

class TAmountEntry final : public QSpinBox
{
    Q_OBJECT

public:
    explicit TAmountEntry(QWidget* aParent);

    // Opens the box at aPlace for an amount up to aMaxAmount, sent by itself after aTimeoutMs.
    void Request(int aTimeoutMs, int aMaxAmount, const QRect& aPlace);
    // Closes the box without sending: the auction no longer waits for it.
    void Cancel();
    QTimer* TimeOut() const { return mTimeOut; }

signals:
    void Submitted(int aAmount);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Submit();

    QTimer* mTimeOut = nullptr;
};
