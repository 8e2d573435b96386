// TWatchLink: the watch list on the main window. It hears the engine (lots and clock starts, the
// login, the credit and the language) and shows what the watch list knows: the alert and
// auto-buy lines in the selector's message line, the marked tiles, the limit beside a frame's
// price ("AUTO" and the orange price only while an armed rule could buy at its limit, otherwise
// what it lacks), the matching next-lot rows, and the rules window from a frame's lot.
#pragma once

#include "clockcommon.h"
#include "clockevents.h"

#include <QObject>
#include <QList>
#include <QString>
#include <QTimer>

#include <QHash>

#include <array>
#include <functional>

class IAutoBuyHost;
class TAutoBuyBar;
class TClockFrame;
class TClockSelectorFrame;
class TWatchList;
class QWidget;

class TWatchLink final : public QObject, public IClockListener, public IClockEventListener
{
    Q_OBJECT

public:
    struct TLogin
    {
        std::function<QString()> DataFolder;
        std::function<QByteArray()> LoginID;
    };

    // aHost, the frames and the selector outlive the link; the watch list chimes on alerts.
    TWatchLink(IAutoBuyHost& aHost, TLogin aLogin, QList<TClockFrame*> aFrames, TClockSelectorFrame* aSelector,
               int aLanguage, QWidget* aWindow);
    ~TWatchLink() override;

    TWatchList& List() { return *mList; }
    // The engine's event listeners in the order they must be registered: the watch list's first,
    // so that the marks see the match the auto-buyer made of the same lot.
    QList<IClockEventListener*> EventListeners();
    // The auto-buy strip for the main window (owned by aParent).
    TAutoBuyBar* MakeBar(QWidget* aParent);
    void OpenRulesWindow();
    // Esc: every auto-buy stops at once.
    void Disarm();
    // The lot on a frame (aRow -1) or one of its next lots as a new rule in the rules window.
    void WatchLotLike(int aClockNr, int aRow);

    // IClockListener
    void ClearDisplay() override {}
    void AttachEngine(TCallbackInterfaceObject*) override {}
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo&) override {}
    void ClockStateChanged(int, const QByteArray&, bool) override {}
    int GetClockNr() const override { return 0; }
    void RequestAmount(int, int) override {}

    // IClockEventListener
    void LotAnnounced(const TClockInfo& aClock) override;
    void ClockStarted(const TClockInfo& aClock) override;

signals:
    // The rule file could not be used: once per login, for the window's status line.
    void LoadProblem(const QString& aText);
    void LanguageChanged();

private:
    void SetLanguage(int aLanguage);
    void RefreshFrames();
    void RefreshFrame(TClockFrame* aFrame);
    void ShowMark(TClockFrame* aFrame, const QString& aText, std::int32_t aLimit, bool aArmed);
    void RefreshTile(int aClockNr);

    TLogin mLogin;
    QList<TClockFrame*> mFrames;
    TClockSelectorFrame* mSelector;
    QWidget* mWindow;
    TWatchList* mList;
    TAutoBuyBar* mBar = nullptr;
    bool mLoggedIn = false;
    // What each frame's mark shows, so an unchanged mark is not set again.
    struct TShownMark
    {
        QString Text;
        std::int32_t Limit = -1;
        bool Armed = false;
    };
    QHash<TClockFrame*, TShownMark> mShownMarks;
    // A sub-buyer chosen on a frame tells nobody: the marks look again this often.
    QTimer mMarkRefresh;
    // The last lot record of each clock, for the marks and for a rule made from a lot.
    std::array<TClockInfo, MaxClockNr + 1> mLots{};
};
