// Choosing a font size at which a text fits a width, for values that must be shown whole or not
// at all (a price cut at the left reads as a lower price).
#pragma once

#include <QFont>
#include <QString>

// The largest pixel size from aLargest down to aSmallest at which aText fits into aWidth pixels
// in aFont's family and weight; 0 when it does not fit even at aSmallest.
int FittingPixelSize(QFont aFont, const QString& aText, int aWidth, int aLargest, int aSmallest);
