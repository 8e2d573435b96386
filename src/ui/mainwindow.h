// TfrmMain: the buyer's working screen. It owns the clock engine, hosts the frames that listen
// to it (toolbar, clock selector, the wall of one to four clock frames, purchases), turns the toolbar's
// buttons into engine operations and maps Page Up, Page Down and Tab onto the engine.
#pragma once

#include "mainengine.h"
#include "marketwindow.h"
#include "maintoolbarframe.h"
#include "teamboardwindow.h"
#include "teamsender.h"
#include "transactionframe.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QHBoxLayout;
class TClockFrame;
class TClockWall;
class TClockSelectorFrame;
class TFunctionKeyFilter;
class TMarketLink;
class TTeamLink;
class TWatchLink;
class TTeamOrderFeed;
class TAutoBuyBar;
class TNoticeLine;
class QPushButton;

class QLabel;
class QScreen;

struct TMainWindowOptions
{
    // Makes the engine when the window is created.
    std::function<std::unique_ptr<IMainEngine>()> CreateEngine;
    // The communication module, registered as the engine's link; may be null.
    ICommLink* CommLink = nullptr;
    // The newsletter is shown, modally, before the main window appears.
    bool ShowNewsletter = true;
    QUrl NewsletterAddress;
    // Empty: "web.gif" beside the program.
    QString AnimationFile;
    // Shows a secondary window modally and answers its result; tests replace it.
    std::function<int(QDialog& aDialog)> ExecDialog;
    // Every sale the engine sees is kept in the market file of the data folder, and the clock
    // frames show today's going price; needs an engine that reports sales.
    bool RecordMarket = false;
    // The team desk runs when farbid.ini has "[TEAM] DATABASE=" (and not otherwise); MakeTeamSink
    // makes its sink (null: the program's own, MakeTeamSink of src/team).
    bool JoinTeam = false;
    std::function<std::shared_ptr<ITeamSink>(const QString& aDatabase)> MakeTeamSink;
    // The sender's pauses; tests shorten them.
    TTeamTiming TeamTiming;
};

class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    // The size the window opens at the first time, with two clock frames.
    static constexpr QSize ClientSize{926, 699};

    explicit TfrmMain(TMainWindowOptions aOptions, QWidget* aParent = nullptr);
    ~TfrmMain() override;

    IMainEngine* Engine() const { return mEngine.get(); }

    void HandleToolbarAction(TMainToolbarFrame* aSender, const QString& aAction, const QString& aParam);
    void ShowLoginWindow();
    void Logout();
    void acPageUpExecute();
    void acPageDownExecute();
    void acTabExecute();
    // The history button of the purchases frame.
    void TransactionFrame1pnlWebcamClick();
    // The market button of the purchases frame: opens the market window, or brings it forward.
    void TransactionFrame1pnlMarketClick();

    TMainToolbarFrame* Toolbar() const { return MainToolbarFrame1; }
    TClockSelectorFrame* ClockSelector() const { return ClockSelectorFrame1; }
    TClockFrame* Clock1() const { return ClockFrame(0); }
    TClockFrame* Clock2() const { return ClockFrame(1); }
    // Frame aIndex (0..3), shown or not.
    TClockFrame* ClockFrame(int aIndex) const;
    TClockWall* ClockWall() const { return mClockWall; }
    // Shows aCount clock frames (1..4), as the settings do; the file is the settings' business.
    void SetClockFrameCount(int aCount);
    // The window's least size with aCount frames, and the most frames whole on its screen.
    QSize MinimumSizeFor(int aCount) const;
    int MostFramesOnScreen() const;
    TTransactionFrame* PurchasesFrame() const { return TransactionFrame1; }
    TMarketLink* Market() const { return mMarket.get(); }
    TfrmMarket* MarketWindow() const { return mMarketWindow; }
    QLabel* MarketStatus() const { return lblMarketStatus; }
    // The team desk; null without the team setting.
    TTeamLink* Team() const { return mTeam.get(); }
    QLabel* TeamStatus() const { return lblTeamStatus; }
    // Opens the team view (the office's view of every desk), or brings it forward.
    void pnlTeamBoardClick();
    QPushButton* TeamBoardButton() const { return pnlTeamBoard; }
    TfrmTeamBoard* TeamBoardWindow() const { return mTeamBoardWindow; }
    TNoticeLine* NoticeLine() const { return NoticeLine1; }
    // The watch list; null for an engine the auto-buyer cannot buy on.
    TWatchLink* Watch() const { return mWatch.get(); }
    QPushButton* WatchButton() const { return btnWatch; }
    TAutoBuyBar* AutoBuyBar() const { return mAutoBuyBar; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void FormCreate();
    void FormDestroy();
    void PlaceNoticeLine();
    // Opens at least at its minimum, centred on the screen; a window as tall as the screen starts
    // at its top, so that nothing of it lies below the screen's edge.
    void PlaceOnScreen();
    void KeepOnScreen();
    // The screen the window is on, or will open on.
    const QScreen* ShownOn() const;
    QString DataFolder() const;
    // The number of clock frames kept in the settings file.
    void ApplyClockFrameCount();
    void OpenSettingsWindow();
    int Exec(QDialog& aDialog);
    QList<IClockListener*> Listeners() const;
    void StartMarket();
    void StopMarket();
    void StartWatch();
    void StopWatch();
    // True once logged in; before that the selector's line asks for a login and this is false.
    bool LoggedInOrSaySo();
    void StartTeam();
    void StopTeam();
    void StartTeamOrders();

    TMainWindowOptions mOptions;
    std::unique_ptr<IMainEngine> mEngine;
    TFunctionKeyFilter* mKeyFilter = nullptr;

    TMainToolbarFrame* MainToolbarFrame1 = nullptr;
    TClockSelectorFrame* ClockSelectorFrame1 = nullptr;
    TClockWall* mClockWall = nullptr;
    QHBoxLayout* mWatchRow = nullptr;
    // Where the purchases frame goes: registered between the clock frames and the selector.
    TTransactionFrame* TransactionFrame1 = nullptr;
    QAction* acPageUp = nullptr;
    QAction* acPageDown = nullptr;
    QAction* acTab = nullptr;
    std::unique_ptr<TMarketLink> mMarket;
    QPointer<TfrmMarket> mMarketWindow;
    QLabel* lblMarketStatus = nullptr;
    std::unique_ptr<TTeamLink> mTeam;
    std::unique_ptr<TTeamOrderFeed> mTeamOrders;
    QLabel* lblTeamStatus = nullptr;
    QPushButton* pnlTeamBoard = nullptr;
    QPointer<TfrmTeamBoard> mTeamBoardWindow;
    QString mTeamDatabase;
    TNoticeLine* NoticeLine1 = nullptr;
    std::unique_ptr<TWatchLink> mWatch;
    QPushButton* btnWatch = nullptr;
    TAutoBuyBar* mAutoBuyBar = nullptr;
};
