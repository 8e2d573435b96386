// TFrameNotice: a notice across the clock frame for a few seconds: why a buy key sent nothing,
// that a buy was not confirmed, or that the lot went on without the buyer. It takes no mouse and
// no focus, so a buyer's next key press still reaches the engine.
#pragma once

#include "buyfeedback.h"

#include <QLabel>

class QTimer;

class TFrameNotice final : public QLabel
{
    Q_OBJECT

public:
    // The notice lies over aCovered, a sibling: the part of the frame a buyer needs least at a buy.
    TFrameNotice(QWidget* aParent, QWidget* aCovered);

    // Shows aText with aLook ("reason" or "alarm") for aMilliseconds; an empty text shows nothing.
    void Show(const QString& aText, const char* aLook, int aMilliseconds);
    // Hides the notice before its time is up.
    void Dismiss();
    QTimer* TimeOut() const { return mTimeOut; }
    // Takes the covered widget's place again (after the frame's size changed).
    void Place();

    // The buyer's texts in aLanguage: a refusal's reason, an unconfirmed buy, a lot not bought.
    static QString RefusalText(int aLanguage, TBuyRefusal aRefusal);
    static QString UnconfirmedText(int aLanguage);
    static QString NotBoughtText(int aLanguage);

private:
    QWidget* mCovered;
    QTimer* mTimeOut = nullptr;
};
