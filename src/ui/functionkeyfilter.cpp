#include "functionkeyfilter.h"

#include <QKeyEvent>

TFunctionKeyFilter::TFunctionKeyFilter(THandler aHandler, QObject* aParent)
    : QObject(aParent), mHandler(std::move(aHandler))
{
}

bool TFunctionKeyFilter::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A shortcut override is asked first; taking it keeps the key from any shortcut, and the
    // key press that follows is then offered to the handler once.
    if (aEvent->type() == QEvent::ShortcutOverride || aEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12;
        if (functionKey && aEvent->type() == QEvent::ShortcutOverride) {
            key->accept();
            return false;
        }
        if (aEvent->type() == QEvent::KeyPress && mHandler && mHandler(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(aWatched, aEvent);
}
