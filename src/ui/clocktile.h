// TClockTile: one numbered tile of the clock selector, a drag source for the clock frames. The
// drag carries the clock number under its own MIME type, so a drop site can tell a tile from
// anything else dragged over it.
#pragma once

#include <QLabel>
#include <QPoint>

class QMimeData;

class TClockTile : public QLabel
{
    Q_OBJECT

public:
    static constexpr char MimeType[] = "application/x-quaydesk-clock";

    explicit TClockTile(QWidget* aParent = nullptr);

    // The clock number the tile stands for (the tile's tag).
    int Tag() const { return mTag; }
    void SetTag(int aTag) { mTag = aTag; }

    static QMimeData* MimeFor(int aClockNr);
    // The clock number of a tile's drag; 0 when the data comes from anything else.
    static int ClockNrOf(const QMimeData* aData);

protected:
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;

private:
    int mTag = 0;
    QPoint mPressedAt;
    bool mPressed = false;
};
