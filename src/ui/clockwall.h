// TClockWall: the main window's clock frames, one to four of them, side by side or two by two.
// All four frames exist from the start and listen to the engine, so a frame shown later already
// has its buyer buttons; the buyer sees, and the Tab key visits, only the first FrameCount().
#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

#include <array>

class TClockFrame;

class TClockWall : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxFrames = 4;
    static constexpr int DefaultFrames = 2;
    static constexpr int Gap = 4;

    // Rows and columns of shown frames.
    struct TArrangement
    {
        int Rows = 1;
        int Columns = 1;
        friend bool operator==(const TArrangement&, const TArrangement&) = default;
    };
    // One row, or two by two for three or four frames: whichever gives every frame at least
    // aFrameMinimum in aArea and keeps it nearer its natural shape aFrameNatural. When neither
    // fits, the one that needs the smaller window.
    static TArrangement Arrange(int aCount, QSize aArea, QSize aFrameMinimum, QSize aFrameNatural);

    // The least room aCount frames are whole in.
    static QSize MinimumFor(int aCount);

    explicit TClockWall(QWidget* aParent = nullptr);

    int FrameCount() const { return mCount; }
    // Shows the first aCount frames (clamped to 1..4). A frame that goes hands its clock to the
    // first frame when it was the current one, so the function keys never buy on a hidden clock;
    // it forgets its clock for the next login too.
    void SetFrameCount(int aCount);

    TClockFrame* Frame(int aIndex) const { return mFrames[static_cast<std::size_t>(aIndex)]; }
    const std::array<TClockFrame*, MaxFrames>& AllFrames() const { return mFrames; }
    QList<TClockFrame*> ShownFrames() const;
    TArrangement CurrentArrangement() const { return mArrangement; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void Place();

    std::array<TClockFrame*, MaxFrames> mFrames{};
    int mCount = DefaultFrames;
    TArrangement mArrangement{1, DefaultFrames};
};
