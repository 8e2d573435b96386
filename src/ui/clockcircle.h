// TClockCircle: the circle with the clock number in it. Highlighted, it is filled grey with a
// purple rim and a black number; otherwise black with a white rim and number. A click asks for
// the clock to become the current one.
#pragma once

#include <QString>
#include <QWidget>

class TClockCircle : public QWidget
{
    Q_OBJECT

public:
    explicit TClockCircle(QWidget* aParent = nullptr);

    void SetNumberText(const QString& aText);
    const QString& NumberText() const { return mText; }
    void SetHighlighted(bool aOn);
    bool Highlighted() const { return mHighlighted; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    void mouseReleaseEvent(QMouseEvent* aEvent) override;

private:
    QString mText;
    bool mHighlighted = false;
};
