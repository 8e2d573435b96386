/*
 * Lays out up to four clock frames in equal cells, Gap pixels apart, either in one row or two by
 * two. Arrange ranks each layout first by how many pixels the frames' minimum sizes overflow the
 * area, then by how far a cell's shape is from the frame's natural shape. Place applies the result
 * on every resize and count change. SetFrameCount hides surplus frames but keeps them alive, and a
 * leaving current clock passes to the first frame.
 */
#include "clockwall.h"

#include "clockframe.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QSize CellSize(QSize aArea, TClockWall::TArrangement aArrangement)
{
    // Integer division drops the remainder: 900 wide in 3 columns gives (900 − 8) / 3 = 297,
    // leaving 1 pixel unused at the right.
    return {(aArea.width() - (aArrangement.Columns - 1) * TClockWall::Gap) / aArrangement.Columns,
            (aArea.height() - (aArrangement.Rows - 1) * TClockWall::Gap) / aArrangement.Rows};
}

QSize AreaFor(QSize aCell, TClockWall::TArrangement aArrangement)
{
    return {aCell.width() * aArrangement.Columns + (aArrangement.Columns - 1) * TClockWall::Gap,
            aCell.height() * aArrangement.Rows + (aArrangement.Rows - 1) * TClockWall::Gap};
}

// One or two frames have only the one row; three or four may also go two by two, leaving one cell
// empty for three.
QList<TClockWall::TArrangement> Candidates(int aCount)
{
    QList<TClockWall::TArrangement> candidates{{1, aCount}};
    if (aCount >= 3)
        candidates.append({2, 2});
    return candidates;
}

} // namespace

TClockWall::TArrangement TClockWall::Arrange(int aCount, QSize aArea, QSize aFrameMinimum, QSize aFrameNatural)
{
    const double natural = static_cast<double>(aFrameNatural.width()) / std::max(1, aFrameNatural.height());
    TArrangement best = Candidates(aCount).front();
    double bestMisfit = std::numeric_limits<double>::max();
    int bestOverflow = std::numeric_limits<int>::max();
    for (const TArrangement& candidate : Candidates(aCount)) {
        const QSize cell = CellSize(aArea, candidate);
        const QSize needed = AreaFor(aFrameMinimum, candidate);
        const int overflow = std::max(0, needed.width() - aArea.width()) + std::max(0, needed.height() - aArea.height());
        // How far the cell's shape is from the frame's own, alike for too wide and too tall.
        const double misfit = std::abs(std::log(std::max(1, cell.width()) / (std::max(1, cell.height()) * natural)));
        // A strict less-than keeps the earlier candidate, one row, on a full tie.
        if (overflow < bestOverflow || (overflow == bestOverflow && misfit < bestMisfit)) {
            best = candidate;
            bestOverflow = overflow;
            bestMisfit = misfit;
        }
    }
    return best;
}

TClockWall::TClockWall(QWidget* aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("ClockWall"));
    for (int i = 0; i < MaxFrames; ++i) {
        auto* frame = new TClockFrame(this);
        frame->setObjectName(QStringLiteral("ClockFrame%1").arg(i + 1));
        // mCount starts at DefaultFrames, so the first two frames show.
        frame->setVisible(i < mCount);
        mFrames[static_cast<std::size_t>(i)] = frame;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QList<TClockFrame*> TClockWall::ShownFrames() const
{
    return QList<TClockFrame*>(mFrames.begin(), mFrames.begin() + mCount);
}

void TClockWall::SetFrameCount(int aCount)
{
    aCount = std::clamp(aCount, 1, MaxFrames);
    if (aCount == mCount)
        return;
    TClockFrame* first = mFrames.front();
    // Runs only when shrinking; each leaving frame forgets its clock.
    for (int i = aCount; i < mCount; ++i) {
        TClockFrame* leaving = mFrames[static_cast<std::size_t>(i)];
        const int clock = leaving->GetClockNr();
        const bool wasCurrent = leaving->IsCurrent();
        leaving->Release();
        if (wasCurrent && clock > 0)
            first->TakeOverCurrentClock(clock);
    }
    mCount = aCount;
    for (int i = 0; i < MaxFrames; ++i)
        mFrames[static_cast<std::size_t>(i)]->setVisible(i < mCount);
    // The minimum size hint depends on the count, so the parent layout must ask again.
    updateGeometry();
    Place();
}

QSize TClockWall::MinimumFor(int aCount)
{
    // Two by two needs the least width, which screens have less of than height to spare.
    return AreaFor(TClockFrame::MinimumSize, Candidates(std::clamp(aCount, 1, MaxFrames)).back());
}

QSize TClockWall::minimumSizeHint() const
{
    return MinimumFor(mCount);
}

QSize TClockWall::sizeHint() const
{
    // For three or four frames this uses two by two, and one row otherwise.
    return AreaFor(TClockFrame::NaturalSize, Candidates(mCount).back());
}

void TClockWall::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    Place();
}

void TClockWall::Place()
{
    mArrangement = Arrange(mCount, size(), TClockFrame::MinimumSize, TClockFrame::NaturalSize);
    const QSize cell = CellSize(size(), mArrangement);
    for (int i = 0; i < mCount; ++i) {
        // Row-major: in two by two, frame index 2 lands at row 1, column 0.
        const int row = i / mArrangement.Columns;
        const int column = i % mArrangement.Columns;
        mFrames[static_cast<std::size_t>(i)]->setGeometry(column * (cell.width() + Gap), row * (cell.height() + Gap),
                                                          cell.width(), cell.height());
    }
}
