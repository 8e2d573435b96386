/*
 * A hidden spin box that Request opens at a place and starts its timer. Return and the timer's
 * expiry both end in Submit, which stops the timer, hides the box and emits the value. Cancel
 * hides it without emitting. While the box is visible, the event filter keeps taking the focus
 * back.
 */
#include "amountentry.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

TAmountEntry::TAmountEntry(QWidget* aParent) : QSpinBox(aParent)
{
    setObjectName(QStringLiteral("EdEnterAmount"));
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(false);
    hide();
    // Its own events, before the spin box handles them: Return must not reach it.
    installEventFilter(this);
    mTimeOut = new QTimer(this);
    mTimeOut->setObjectName(QStringLiteral("EnterAmountTimeOut"));
    connect(mTimeOut, &QTimer::timeout, this, &TAmountEntry::Submit);
}

void TAmountEntry::Request(int aTimeoutMs, int aMaxAmount, const QRect& aPlace)
{
    // Negative arguments become 0; with an aMaxAmount of 0 the range is 0..0, so the value 1 below
    // is clamped to 0.
    mTimeOut->setInterval(std::max(0, aTimeoutMs));
    setRange(0, std::max(0, aMaxAmount));
    setValue(1);
    QRect place = aPlace;
    place.setWidth(std::max(place.width(), 70));
    setGeometry(place);
    show();
    raise();
    setFocus();
    selectAll();
    mTimeOut->start();
}

void TAmountEntry::Cancel()
{
    mTimeOut->stop();
    hide();
}

void TAmountEntry::Submit()
{
    mTimeOut->stop();
    // Commits text typed but not yet parsed, so a time-out sends what the edit shows rather than
    // the last committed value.
    interpretText();
    const int amount = value();
    hide();
    emit Submitted(amount);
}

bool TAmountEntry::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == this) {
        if (aEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(aEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Submit();
                return true;
            }
        } else if (aEvent->type() == QEvent::FocusOut && isVisible()) {
            // The focus is taken back on a later event loop pass, and only if Submit or Cancel has
            // not hidden the box meanwhile.
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    setFocus();
            });
        }
    }
    return QSpinBox::eventFilter(aWatched, aEvent);
}
