/*
 * Draws the clock number centred in a circle whose colours follow the highlighted flag, and emits
 * clicked when the left button is released over the widget. Each setter stores its value and asks
 * for a repaint.
 */
#include "clockcircle.h"

#include "quaystyle.h"

#include <QMouseEvent>
#include <QPainter>

TClockCircle::TClockCircle(QWidget* aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("jvCircle"));
    setCursor(Qt::PointingHandCursor);
}

void TClockCircle::SetNumberText(const QString& aText)
{
    mText = aText;
    update();
}

void TClockCircle::SetHighlighted(bool aOn)
{
    mHighlighted = aOn;
    update();
}

void TClockCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mHighlighted ? QuayStyle::HighlightPen : QColor(Qt::white), 2));
    painter.setBrush(mHighlighted ? QuayStyle::HighlightBrush : QColor(Qt::black));
    // The circle fits the smaller side less 4 pixels, leaving room for the 2-pixel pen: a 66×66
    // widget gives a 62-pixel circle at (2,2).
    const int side = std::min(width(), height()) - 4;
    const QRect circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawEllipse(circle);

    QFont numberFont(QStringLiteral("Arial"));
    // The number is half the circle's side high: 31 pixels in a 62-pixel circle.
    numberFont.setPixelSize(side / 2);
    numberFont.setBold(true);
    painter.setFont(numberFont);
    painter.setPen(mHighlighted ? Qt::black : Qt::white);
    painter.drawText(circle, Qt::AlignCenter, mText);
}

void TClockCircle::mouseReleaseEvent(QMouseEvent* aEvent)
{
    // A press inside that is dragged out before release does not count as a click.
    if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()))
        emit clicked();
}
