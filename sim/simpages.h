// The simulator's web pages, as plain functions of what they show: the organisation's newsletter
// and one webcam page per hall (a live view of that hall's clock, since there is no camera).
#pragma once

#include "simscenario.h"

#include <QByteArray>

struct TSimHallView
{
    QByteArray ClockLine; // e.g. "Clock 1: lot 101, Sardinha, 12 boxes, 6.50"; empty when idle
};

// aWebcamBase: the address the hall pages live under, e.g. "http://127.0.0.1:8080/webcam/".
QByteArray SimNewsletterPage(const TSimScenario& aScenario, const QByteArray& aWebcamBase);
// Reloads itself every second. Null when aHallID names no hall.
QByteArray SimWebcamPage(const TSimScenario& aScenario, const QByteArray& aHallID, const QList<TSimHallView>& aViews);
// Text made safe for HTML.
QByteArray SimHtmlEscape(const QByteArray& aLatin1);
