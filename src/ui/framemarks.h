// The clock frame's small marks around the price: the going-price line, the watched lot's mark
// and the credit warning. Each is a plain label on the frame, made here with its fixed look.
#pragma once

class QLabel;
class QWidget;

namespace FrameMarks {

// What the lot's kind of fish fetched today, right under the price.
QLabel* NewMarketLine(QWidget* aParent);
// A watched lot's limit and what its order still takes, "AUTO" while a rule can buy it, or what
// stops it. It never widens its columns: a long mark must not squeeze the price box.
QLabel* NewWatchMark(QWidget* aParent);
// How far the whole lot at the price on screen passes the credit. Its row is kept while it is
// hidden, so nothing below moves while the price runs across the credit line.
QLabel* NewCreditShortfall(QWidget* aParent);

} // namespace FrameMarks
