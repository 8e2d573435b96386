#include "fittedtext.h"

#include <QFontMetrics>

int FittingPixelSize(QFont aFont, const QString& aText, int aWidth, int aLargest, int aSmallest)
{
    for (int size = aLargest; size >= aSmallest && size > 0; --size) {
        aFont.setPixelSize(size);
        // The bounding rectangle, not the advance: a bold glyph may reach past its advance.
        const QFontMetrics metrics(aFont);
        if (std::max(metrics.horizontalAdvance(aText), metrics.boundingRect(aText).width()) <= aWidth)
            return size;
    }
    return 0;
}
