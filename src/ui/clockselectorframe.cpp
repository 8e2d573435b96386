/*
 * Keeps the active clocks as "NNN=auction name" entries and shows up to ten of them as draggable
 * tiles, beside a date label that ticks every second and an info line. Every change to the list,
 * the marked clocks or the language goes through RefreshTiles, which rebuilds all tiles from
 * mClockList and mMarkedClocks. ShowInfoLine picks the info text: a hint key set by ShowHint wins
 * over the stored message until the single-shot hint timer calls EndHint. Logging out clears both
 * the clock list and the marks.
 */
#include "clockselectorframe.h"

#include "accessiblenames.h"
#include "clocktile.h"
#include "notifyvalue.h"
#include "plaintext.h"
#include "quaystyle.h"
#include "uilanguage.h"
#include "windows1252.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {
constexpr char ClockSelectorContext[] = "TClockSelectorFrame";
// The tiles and the status need this width; the window may give more.
constexpr QSize ClockSelectorSize{902, 71};
constexpr QSize TileSize{35, 19};
// Tile n sits at 240 + 45·(n−1), so tile 10 spans 645 to 680, left of the date label that
// resizeEvent puts at width − 188 (714 at the minimum width of 902).
constexpr int FirstTileLeft = 240;
constexpr int TileDistance = 45;
constexpr int TileTop = 7;
constexpr int HintMs = 4000;
} // namespace

TClockSelectorFrame::TClockSelectorFrame(QWidget* aParent) : QFrame(aParent)
{
    setObjectName(QStringLiteral("ClockSelectorFrame1"));
    setMinimumSize(ClockSelectorSize);
    // Only the height is fixed; the width may grow past the minimum.
    setFixedHeight(ClockSelectorSize.height());

    lblTRClock = PlainText::NewLabel(this);
    lblTRClock->setObjectName(QStringLiteral("lblTRClock"));
    lblTRClock->setGeometry(8, 4, 225, 26);

    RzClockStatus1 = PlainText::NewLabel(this);
    RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
    RzClockStatus1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    LblInfo = PlainText::NewLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // All ten tiles are made once and start hidden; RefreshTiles decides which ones show.
    for (int n = 1; n <= TileCount; ++n) {
        auto* tile = new TClockTile(this);
        tile->setObjectName(QStringLiteral("pnlClock%1").arg(n));
        tile->setGeometry(FirstTileLeft + TileDistance * (n - 1), TileTop, TileSize.width(), TileSize.height());
        tile->hide();
        // Tile n is stored at index n − 1, which is what Tile(n) reads back.
        mTiles[static_cast<std::size_t>(n - 1)] = tile;
    }

    mClockTimer = new QTimer(this);
    mClockTimer->setInterval(1000);
    connect(mClockTimer, &QTimer::timeout, this, &TClockSelectorFrame::ShowDateTime);
    mClockTimer->start();
    // Filled at once, so the label is not empty during the first second.
    ShowDateTime();

    mHintTimer = new QTimer(this);
    mHintTimer->setObjectName(QStringLiteral("HintTimer"));
    mHintTimer->setSingleShot(true);
    mHintTimer->setInterval(HintMs);
    connect(mHintTimer, &QTimer::timeout, this, &TClockSelectorFrame::EndHint);

    QuayStyle::SetLook(lblTRClock, "loggedOut");
    // Must come last: it sets the title and runs RefreshTiles and ShowInfoLine, which need the
    // tiles, the labels and the hint state to exist.
    SwitchLanguage(mLanguage);
}

TClockSelectorFrame::~TClockSelectorFrame() = default;

void TClockSelectorFrame::resizeEvent(QResizeEvent* aEvent)
{
    QFrame::resizeEvent(aEvent);
    // Keeps the date at the right edge whatever the width: at 902 it spans 714 to 894.
    RzClockStatus1->setGeometry(width() - 188, 4, 180, 24);
    // The info line runs along the bottom; at the fixed height of 71 its top is at 41.
    LblInfo->setGeometry(8, height() - 30, width() - 16, 24);
}

void TClockSelectorFrame::AttachEngine(TCallbackInterfaceObject* aEngine)
{
    Engine = aEngine;
    // A new engine starts from an empty list and the logged-out look until the auction reports
    // otherwise.
    mClockList.clear();
    QuayStyle::SetLook(lblTRClock, "loggedOut");
    RefreshTiles();
}

void TClockSelectorFrame::DetachEngine()
{
    mClockList.clear();
}

void TClockSelectorFrame::ClearDisplay()
{
    mClockList.clear();
    RefreshTiles();
}

void TClockSelectorFrame::ClockStateChanged(int aClockNr, const QByteArray& aAuctionName, bool aActive)
{
    // Clock 0 is ignored and never becomes a tile.
    if (aClockNr == 0)
        return;
    // Zero-padded key: clock 7 gives "007" and the prefix "007=".
    const QString key = QStringLiteral("%1").arg(aClockNr, 3, 10, QLatin1Char('0'));
    const QString prefix = key + QLatin1Char('=');
    // Any old entry for this clock goes first, so a repeated report renames the clock instead of
    // adding a duplicate, and an inactive report removes it.
    mClockList.erase(std::remove_if(mClockList.begin(), mClockList.end(),
                                    [&](const QString& aEntry) { return aEntry.startsWith(prefix); }),
                     mClockList.end());
    if (aActive) {
        mClockList.append(prefix + FromWindows1252(aAuctionName));
        // The entries sort on their three-digit keys, which orders them by clock number.
        std::stable_sort(mClockList.begin(), mClockList.end(),
                         [](const QString& aLeft, const QString& aRight) { return aLeft.left(3) < aRight.left(3); });
    }
    RefreshTiles();
}

void TClockSelectorFrame::Notify(int aCode, const QVariant& aValue)
{
    switch (aCode) {
    case NotifyCode::Language: SwitchLanguage(NotifyInt(aValue)); break;
    case NotifyCode::LoggedIn:
        if (aValue.toBool()) {
            QuayStyle::SetLook(lblTRClock, "loggedIn");
        } else {
            QuayStyle::SetLook(lblTRClock, "loggedOut");
            // On logout the clocks and their watched marks go, so no tile of the last session
            // remains.
            mClockList.clear();
            mMarkedClocks.clear();
            RefreshTiles();
        }
        break;
    case NotifyCode::Message:
        mMessage = NotifyText(aValue);
        // The auction's messages never use the warning look.
        mMessageWarns = false;
        ShowInfoLine();
        break;
    default: break;
    }
}

void TClockSelectorFrame::RefreshTiles()
{
    for (int n = 1; n <= TileCount; ++n) {
        TClockTile* tile = Tile(n);
        // Tiles past the list's end hide: with three entries, tiles 1 to 3 show and 4 to 10 hide;
        // entries past the tenth get no tile.
        if (mClockList.size() < n) {
            tile->hide();
            continue;
        }
        const QString& entry = mClockList.at(n - 1);
        // Every entry was built with a '=' after its key, so the split never fails.
        const int separator = entry.indexOf(QLatin1Char('='));
        tile->SetTag(TextToInt(entry.left(separator)));
        tile->setToolTip(PlainText::ToolTip(entry.mid(separator + 1))); // the auction's name
        tile->setText(QString::number(tile->Tag()));
        NameTile(tile, entry.mid(separator + 1));
        // A marked clock keeps its "watched" look across every rebuild of the tiles.
        QuayStyle::SetLook(tile, mMarkedClocks.contains(tile->Tag()) ? "watched" : "plain");
        tile->show();
    }
}

void TClockSelectorFrame::NameTile(TClockTile* aTile, const QString& aAuction) const
{
    const auto text = [this](const char* aSource) {
        return UiLanguage::Text(mLanguage, "TClockSelectorFrameAccessible", aSource);
    };
    // The tile's name is "Clock" with its number; its description carries the auction's name.
    AccessibleNames::Set(aTile, text(QT_TRANSLATE_NOOP("TClockSelectorFrameAccessible", "Clock %1")).arg(aTile->Tag()),
                         text(QT_TRANSLATE_NOOP("TClockSelectorFrameAccessible",
                                                "%1: drag onto a clock frame to follow this clock"))
                             .arg(aAuction));
}

void TClockSelectorFrame::ShowDateTime()
{
    // Only minutes are shown, but the timer ticks every second, so a new minute shows within a
    // second of starting.
    RzClockStatus1->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

void TClockSelectorFrame::SwitchLanguage(int aLanguage)
{
    mLanguage = UiLanguage::Normalised(aLanguage);
    lblTRClock->setText(UiLanguage::Text(mLanguage, ClockSelectorContext, "Available Clocks"));
    // Tiles and the info line are redone so their texts follow the new language at once.
    RefreshTiles();
    ShowInfoLine();
}

void TClockSelectorFrame::ShowHint(const char* aKey)
{
    // The key is kept as a pointer and looked up again on each redraw, so it must outlive the
    // hint. A second hint restarts the full four seconds.
    mHintKey = aKey;
    mHintTimer->start();
    ShowInfoLine();
}

void TClockSelectorFrame::ShowWatchMessage(const QString& aText, bool aWarning)
{
    // The new message replaces the old one; a running hint still covers it until the hint ends.
    mMessage = aText;
    mMessageWarns = aWarning;
    ShowInfoLine();
}

void TClockSelectorFrame::MarkClock(int aClockNr, bool aMarked)
{
    // Does nothing when the mark already matches, so the list never holds a clock twice.
    if (aMarked == mMarkedClocks.contains(aClockNr))
        return;
    if (aMarked)
        mMarkedClocks.append(aClockNr);
    else
        mMarkedClocks.removeAll(aClockNr);
    RefreshTiles();
}

void TClockSelectorFrame::EndHint()
{
    // Stopping also lets the hint end early without a later timeout.
    mHintTimer->stop();
    mHintKey = nullptr;
    ShowInfoLine();
}

void TClockSelectorFrame::ShowInfoLine()
{
    // The auction's own words in a neutral colour; red is for errors, yellow for our hints.
    LblInfo->setText(mHintKey ? UiLanguage::Text(mLanguage, ClockSelectorContext, mHintKey) : mMessage);
    // Hints and warning messages share the "hint" look; other messages get "message".
    QuayStyle::SetLook(LblInfo, mHintKey || mMessageWarns ? "hint" : "message");
}
