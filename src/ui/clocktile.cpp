/*
 * Turns a label into a drag source. A left press records where it happened, and the first move
 * with the left button still down starts a copy drag. The drag carries the tile's tag as decimal
 * text under MimeType. ClockNrOf reverses MimeFor and returns 0 for null data, another format or
 * text that does not parse.
 */
#include "clocktile.h"

#include "plaintext.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

TClockTile::TClockTile(QWidget* aParent) : QLabel(aParent)
{
    setCursor(Qt::OpenHandCursor);
    PlainText::MakePlain(this);
}

QMimeData* TClockTile::MimeFor(int aClockNr)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(MimeType), QByteArray::number(aClockNr));
    return data;
}

int TClockTile::ClockNrOf(const QMimeData* aData)
{
    if (!aData || !aData->hasFormat(QString::fromLatin1(MimeType)))
        return 0;
    bool ok = false;
    const int clockNr = aData->data(QString::fromLatin1(MimeType)).toInt(&ok);
    return ok ? clockNr : 0;
}

void TClockTile::mousePressEvent(QMouseEvent* aEvent)
{
    mPressed = aEvent->button() == Qt::LeftButton;
    mPressedAt = aEvent->position().toPoint();
    QLabel::mousePressEvent(aEvent);
}

void TClockTile::mouseMoveEvent(QMouseEvent* aEvent)
{
    // The drag starts on the first move with the button held, as the buyer expects from a tile.
    if (!mPressed || !(aEvent->buttons() & Qt::LeftButton) || aEvent->position().toPoint() == mPressedAt)
        return QLabel::mouseMoveEvent(aEvent);
    // Cleared first, so one press starts at most one drag.
    mPressed = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(MimeFor(mTag));
    drag->setPixmap(grab());
    drag->setHotSpot(mPressedAt);
    drag->exec(Qt::CopyAction);
}
