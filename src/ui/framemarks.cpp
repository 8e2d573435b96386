/*
 * Creates the frame's three small marks as 15-pixel-high labels. The market line carries its
 * colour and size inline, and the other two start hidden.
 */
#include "framemarks.h"

#include "plaintext.h"

#include <QLabel>

namespace FrameMarks {

QLabel* NewMarketLine(QWidget* aParent)
{
    // A bare QLabel; plain text is set directly below instead.
    auto* line = new QLabel(aParent);
    line->setObjectName(QStringLiteral("lblMarketLine"));
    line->setTextFormat(Qt::PlainText); // species names come from the wire
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->setFixedHeight(15); // the frame does not jump when a line appears
    line->setStyleSheet(QStringLiteral("color: rgb(255, 255, 160); font-size: 12px;"));
    return line;
}

QLabel* NewWatchMark(QWidget* aParent)
{
    auto* mark = PlainText::NewLabel(aParent);
    mark->setObjectName(QStringLiteral("lblWatchMark"));
    mark->setAlignment(Qt::AlignCenter);
    mark->setFixedHeight(15);
    // An ignored horizontal policy means the mark's text never asks its column for more width.
    mark->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mark->hide();
    return mark;
}

QLabel* NewCreditShortfall(QWidget* aParent)
{
    auto* warning = PlainText::NewLabel(aParent);
    warning->setObjectName(QStringLiteral("lblCreditShortfall"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setFixedHeight(15);
    QSizePolicy keepRow = warning->sizePolicy();
    // The layout keeps the row while the warning is hidden.
    keepRow.setRetainSizeWhenHidden(true);
    warning->setSizePolicy(keepRow);
    warning->hide();
    return warning;
}

} // namespace FrameMarks
