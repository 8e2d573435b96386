// TFunctionKeyFilter: sees every key press of the application before any window does and offers
// it to a handler (the engine's amount keys); a key the handler takes reaches no window.
#pragma once

#include <QObject>

#include <functional>

class TFunctionKeyFilter : public QObject
{
    Q_OBJECT

public:
    // aKey is a Qt::Key value; true means the key is consumed.
    using THandler = std::function<bool(int aKey, Qt::KeyboardModifiers aModifiers)>;

    explicit TFunctionKeyFilter(THandler aHandler, QObject* aParent = nullptr);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    THandler mHandler;
};
