// TClockSelectorFrame: the row of active clocks under the toolbar, as tiles the buyer drags onto
// a clock frame, with the date and time and a line for messages from the auction.
#pragma once

#include "unCommon.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <array>

class QLabel;
class QTimer;
class TClockTile;

class TClockSelectorFrame : public QFrame, public IClockListener
{
    Q_OBJECT

public:
    static constexpr int TileCount = 10;

    explicit TClockSelectorFrame(QWidget* aParent = nullptr);
    ~TClockSelectorFrame() override;

    // IClockListener
    void ClearDisplay() override;
    void AttachEngine(TCallbackInterfaceObject* aEngine) override;
    void DetachEngine() override;
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo&) override {}
    void ClockStateChanged(int aClockNr, const QByteArray& aAuctionName, bool aActive) override;
    int GetClockNr() const override { return 0; }
    void RequestAmount(int, int) override {}

    // Entries "NNN=auction name", sorted by the three-digit clock number.
    const QStringList& ClockList() const { return mClockList; }
    TClockTile* Tile(int aIndex) const { return mTiles[static_cast<std::size_t>(aIndex - 1)]; }
    QLabel* Title() const { return lblTRClock; }
    QLabel* InfoLine() const { return LblInfo; }
    QLabel* DateTime() const { return RzClockStatus1; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void RefreshTiles();
    void ShowDateTime();
    void SwitchLanguage(int aLanguage);

    TCallbackInterfaceObject* Engine = nullptr;
    QStringList mClockList;
    int mLanguage = LanguageIndex::Portuguese;

    QLabel* lblTRClock = nullptr;
    QLabel* RzClockStatus1 = nullptr;
    QLabel* LblInfo = nullptr;
    std::array<TClockTile*, TileCount> mTiles{};
    QTimer* mClockTimer = nullptr;
};
