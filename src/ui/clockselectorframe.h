// TClockSelectorFrame: the row of active clocks under the toolbar, as tiles the buyer drags onto
// a clock frame, with the date and time and a line for messages from the auction, where a short
// hint to the buyer (why a button did nothing) stands for a few seconds.
#pragma once

#include "clockcommon.h"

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

    // Shows the hint aKey (a source text of this frame) in the buyer's language in the message
    // line until HintTimer() runs out; then the auction's message is back.
    void ShowHint(const char* aKey);
    bool IsHintShown() const { return mHintKey != nullptr; }
    // A line of the watch list (an alert, an automatic buy, a buy that did not happen), already in
    // the buyer's language; it stands until the auction's next message or the next such line.
    void ShowWatchMessage(const QString& aText, bool aWarning);
    // Marks the tile of aClockNr while a watched lot is on that clock.
    void MarkClock(int aClockNr, bool aMarked);
    bool IsClockMarked(int aClockNr) const { return mMarkedClocks.contains(aClockNr); }
    QTimer* HintTimer() const { return mHintTimer; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void RefreshTiles();
    // What a screen reader says for a tile: its clock and the auction's name.
    void NameTile(TClockTile* aTile, const QString& aAuction) const;
    void ShowDateTime();
    void SwitchLanguage(int aLanguage);
    void ShowInfoLine();
    void EndHint();

    TCallbackInterfaceObject* Engine = nullptr;
    QStringList mClockList;
    QString mMessage;
    bool mMessageWarns = false;
    QList<int> mMarkedClocks;
    const char* mHintKey = nullptr;
    int mLanguage = LanguageIndex::Portuguese;

    QLabel* lblTRClock = nullptr;
    QLabel* RzClockStatus1 = nullptr;
    QLabel* LblInfo = nullptr;
    std::array<TClockTile*, TileCount> mTiles{};
    QTimer* mClockTimer = nullptr;
    QTimer* mHintTimer = nullptr;
};
