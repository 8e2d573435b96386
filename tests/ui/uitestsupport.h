// Shared set-up of the window tests: the program's style sheet and a fake engine with the main
// window's wrapper.
#pragma once

#include "fakeclockengine.h"
#include "hostiletext.h"
#include "mainengine.h"
#include "clocktile.h"
#include "quaystyle.h"

#include <QApplication>
#include <QColor>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override { QuayStyle::Apply(*qApp); }
};

// The colour a widget is painted with at a point (its background when nothing else is there).
inline QColor PaintedColour(QWidget* aWidget, QPoint aPoint)
{
    aWidget->ensurePolished();
    return aWidget->grab().toImage().pixelColor(aPoint);
}

// The text colour the style sheet gives a label.
inline QColor TextColour(QWidget* aWidget)
{
    aWidget->ensurePolished();
    return aWidget->palette().color(QPalette::WindowText);
}

// Drags the tile of aClockNr onto aTarget and drops it there when the target accepts it.
inline bool DropClockTile(QWidget& aTarget, int aClockNr)
{
    std::unique_ptr<QMimeData> data(TClockTile::MimeFor(aClockNr));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &drop);
    return true;
}
