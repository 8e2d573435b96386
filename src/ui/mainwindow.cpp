#include "mainwindow.h"

#include "accessiblenames.h"
#include "datafolder.h"
#include "functionkeyfilter.h"
#include "marketlink.h"
#include "marketstore.h"
#include "marketwindow.h"
#include "noticeline.h"
#include "notifyvalue.h"
#include "plaintext.h"
#include "newsletterwindow.h"
#include "transactionsoverviewwindow.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "clockwall.h"
#include "enginesettings.h"
#include "loginwindow.h"
#include "settingswindow.h"
#include "teamlink.h"
#include "teamorderfeed.h"
#include "teamsinkfactory.h"
#include "autobuybar.h"
#include "watchlanguage.h"
#include "watchlink.h"
#include "watchlist.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

Q_LOGGING_CATEGORY(lcMainWindow, "quay.ui.main")

namespace {
// Side margins of the working screen, and the height of the watch row between the clocks and
// the purchases.
constexpr QMargins ScreenMargins{8, 0, 4, 2};
constexpr int WatchRowHeight = 20;
constexpr int TitleBarAllowance = 30;
// Over the oldest purchase rows while a notice waits for its OK; the clocks stay in sight.
constexpr int NoticeHeight = 60;
constexpr int NoticeInset = 4;
} // namespace

TfrmMain::TfrmMain(TMainWindowOptions aOptions, QWidget* aParent)
    : QWidget(aParent), mOptions(std::move(aOptions))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quaydesk"));
    setAttribute(Qt::WA_StyledBackground);
    // The buyer sizes the screen; the layout's minimum keeps the clock frames whole.
    resize(ClientSize);

    MainToolbarFrame1 = new TMainToolbarFrame(this);
    if (!mOptions.AnimationFile.isEmpty())
        MainToolbarFrame1->SetAnimationFile(mOptions.AnimationFile);
    ClockSelectorFrame1 = new TClockSelectorFrame(this);
    mClockWall = new TClockWall(this);
    TransactionFrame1 = new TTransactionFrame(this);
    connect(TransactionFrame1, &TTransactionFrame::TransactionOverviewClicked, this,
            &TfrmMain::TransactionFrame1pnlWebcamClick);
    connect(TransactionFrame1, &TTransactionFrame::MarketClicked, this, &TfrmMain::TransactionFrame1pnlMarketClick);
    lblMarketStatus = new QLabel(this);
    lblMarketStatus->setObjectName(QStringLiteral("lblMarketStatus"));
    lblMarketStatus->setTextFormat(Qt::PlainText);
    lblMarketStatus->setStyleSheet(QStringLiteral("color: red; font-size: 12px; font-weight: bold;"));
    lblMarketStatus->hide();
    lblTeamStatus = new QLabel(this);
    lblTeamStatus->setObjectName(QStringLiteral("lblTeamStatus"));
    lblTeamStatus->setTextFormat(Qt::PlainText);
    lblTeamStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTeamStatus->hide();
    pnlTeamBoard = new QPushButton(this);
    pnlTeamBoard->setObjectName(QStringLiteral("pnlTeamBoard"));
    pnlTeamBoard->setFocusPolicy(Qt::NoFocus); // the function keys stay with the clocks
    pnlTeamBoard->hide();
    connect(pnlTeamBoard, &QPushButton::clicked, this, &TfrmMain::pnlTeamBoardClick);

    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(ScreenMargins);
    screen->setSpacing(2);
    screen->addWidget(MainToolbarFrame1);
    screen->addWidget(ClockSelectorFrame1);
    // The clocks take what the window grows by.
    screen->addWidget(mClockWall, 1);
    mWatchRow = new QHBoxLayout;
    mWatchRow->setContentsMargins(4, 0, 4, 0);
    mWatchRow->setSpacing(8);
    screen->addLayout(mWatchRow);
    screen->addWidget(TransactionFrame1);
    // The market's line shows only on a problem; the team's shares its row, on the right.
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(4, 0, 4, 0);
    statusRow->addWidget(lblMarketStatus, 1);
    statusRow->addWidget(lblTeamStatus, 1);
    statusRow->addWidget(pnlTeamBoard);
    screen->addLayout(statusRow);
    // Over the layout, not in it: placed on the purchases frame in resizeEvent.
    NoticeLine1 = new TNoticeLine(this);

    acPageUp = new QAction(this);
    acPageUp->setShortcut(QKeySequence(Qt::Key_PageUp));
    connect(acPageUp, &QAction::triggered, this, &TfrmMain::acPageUpExecute);
    acPageDown = new QAction(this);
    acPageDown->setShortcut(QKeySequence(Qt::Key_PageDown));
    connect(acPageDown, &QAction::triggered, this, &TfrmMain::acPageDownExecute);
    acTab = new QAction(this);
    acTab->setShortcut(QKeySequence(Qt::Key_Tab));
    connect(acTab, &QAction::triggered, this, &TfrmMain::acTabExecute);
    for (QAction* action : {acPageUp, acPageDown, acTab}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    FormCreate();
    PlaceOnScreen();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

TClockFrame* TfrmMain::ClockFrame(int aIndex) const
{
    return mClockWall->Frame(aIndex);
}

QList<IClockListener*> TfrmMain::Listeners() const
{
    QList<IClockListener*> listeners;
    for (TClockFrame* frame : mClockWall->AllFrames())
        listeners.append(frame);
    listeners.append({TransactionFrame1, ClockSelectorFrame1, MainToolbarFrame1, NoticeLine1});
    return listeners;
}

void TfrmMain::FormCreate()
{
    MainToolbarFrame1->SetOnToolbarAction(
        [this](TMainToolbarFrame* aSender, const QString& aAction, const QString& aParam) {
            HandleToolbarAction(aSender, aAction, aParam);
        });
    if (mOptions.CreateEngine)
        mEngine = mOptions.CreateEngine();
    if (!mEngine)
        return;
    for (IClockListener* listener : Listeners())
        mEngine->Operations().AddListener(listener);
    if (mOptions.CommLink)
        mEngine->Operations().AddCommLink(mOptions.CommLink);
    if (mOptions.RecordMarket)
        StartMarket();
    if (mOptions.JoinTeam)
        StartTeam();
    StartWatch();

    mKeyFilter = new TFunctionKeyFilter(
        [this](int aKey, Qt::KeyboardModifiers aModifiers) {
            // Esc stops every auto-buy wherever the focus is, and goes on to the window as before.
            if (aKey == Qt::Key_Escape && mWatch)
                mWatch->Disarm();
            return mEngine && mEngine->HandleShortcutKey(aKey, aModifiers);
        },
        this);
    qApp->installEventFilter(mKeyFilter);

    ApplyClockFrameCount();
    if (mOptions.ShowNewsletter) {
        TFrmNewsLetter newsletter(mOptions.NewsletterAddress);
        Exec(newsletter);
    }
}

void TfrmMain::FormDestroy()
{
    if (!mEngine)
        return;
    if (mKeyFilter)
        qApp->removeEventFilter(mKeyFilter);
    if (mEngine->Operations().IsLoggedIn())
        Logout();
    for (IClockListener* listener : Listeners())
        mEngine->Operations().RemoveListener(listener);
    StopMarket();
    mTeamOrders.reset();
    StopTeam();
    StopWatch();
    if (mOptions.CommLink)
        mEngine->Operations().RemoveCommLink(mOptions.CommLink);
    mEngine.reset();
}

void TfrmMain::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    PlaceNoticeLine();
}

void TfrmMain::PlaceNoticeLine()
{
    const QRect purchases = TransactionFrame1->geometry();
    NoticeLine1->setGeometry(purchases.left() + NoticeInset, purchases.bottom() + 1 - NoticeHeight,
                             purchases.width() - 2 * NoticeInset, NoticeHeight);
    NoticeLine1->raise();
}

QString TfrmMain::DataFolder() const
{
    QString folder;
    if (mEngine)
        mEngine->Operations().GetDataFolder(folder);
    return folder;
}

void TfrmMain::ApplyClockFrameCount()
{
    const QString folder = DataFolder();
    if (!folder.isEmpty())
        mClockWall->SetFrameCount(TSettingsFile(folder).Read().ClockFrames);
}

QSize TfrmMain::MinimumSizeFor(int aCount) const
{
    // Everything but the wall keeps its height; the widest part sets the width.
    const QSize now = minimumSizeHint();
    const QSize wall = TClockWall::MinimumFor(aCount);
    return {std::max(now.width(), wall.width() + ScreenMargins.left() + ScreenMargins.right()),
            now.height() - mClockWall->minimumSizeHint().height() + wall.height()};
}

const QScreen* TfrmMain::ShownOn() const
{
    return screen() ? screen() : QGuiApplication::primaryScreen();
}

int TfrmMain::MostFramesOnScreen() const
{
    const QScreen* shownOn = ShownOn();
    if (!shownOn)
        return TClockWall::MaxFrames;
    // The window's frame and title bar take some of the screen too.
    const QSize room = shownOn->availableGeometry().size() - (frameGeometry().size() - size());
    for (int count = TClockWall::MaxFrames; count > 1; --count) {
        const QSize needed = MinimumSizeFor(count);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return count;
    }
    return 1;
}

void TfrmMain::SetClockFrameCount(int aCount)
{
    mClockWall->SetFrameCount(aCount);
    // More frames may have made the window taller: its buttons stay on the screen.
    layout()->activate();
    KeepOnScreen();
}

void TfrmMain::PlaceOnScreen()
{
    layout()->activate();
    resize(ClientSize.expandedTo(minimumSizeHint()));
    const QScreen* shownOn = ShownOn();
    if (!shownOn)
        return;
    QRect placed(QPoint(), size());
    placed.moveCenter(shownOn->availableGeometry().center());
    move(placed.topLeft());
    KeepOnScreen();
}

void TfrmMain::KeepOnScreen()
{
    const QScreen* shownOn = ShownOn();
    if (!shownOn)
        return;
    const QRect room = shownOn->availableGeometry();
    // The title bar is not there before the window is shown: room for one is left all the same.
    const int title = isVisible() ? frameGeometry().height() - height() : TitleBarAllowance;
    const int bottomOver = pos().y() + height() + title - room.bottom() - 1;
    const int rightOver = pos().x() + width() - room.right() - 1;
    move(std::max(room.left(), pos().x() - std::max(0, rightOver)), std::max(room.top(), pos().y() - std::max(0, bottomOver)));
}

int TfrmMain::Exec(QDialog& aDialog)
{
    return mOptions.ExecDialog ? mOptions.ExecDialog(aDialog) : aDialog.exec();
}

void TfrmMain::HandleToolbarAction(TMainToolbarFrame*, const QString& aAction, const QString& aParam)
{
    if (!mEngine)
        return;
    if (aAction == QLatin1String("LOGIN")) {
        if (aParam == QLatin1String(TMainToolbarFrame::CancelReconnect))
            Logout();
        else if (aParam.isEmpty())
            mEngine->Operations().IsLoggedIn() ? Logout() : ShowLoginWindow();
    } else if (aAction == QLatin1String("SETTINGS")) {
        OpenSettingsWindow();
    } else if (aAction == QLatin1String("WEBCAM")) {
        // Without a current clock there is no hall to show: say so rather than open an empty viewer.
        if (mEngine->CurrentClock() > 0)
            mEngine->StartWebcam(mEngine->CurrentClock());
        else
            ClockSelectorFrame1->ShowHint(QT_TRANSLATE_NOOP("TClockSelectorFrame", "Click a clock first"));
    } else if (aAction == QLatin1String("LOGOUT")) {
        Logout();
    }
}

void TfrmMain::ShowLoginWindow()
{
    TfrmLogin login(this);
    // The connection type chosen in the window is the one the login it starts uses.
    login.LoadFromEngine(&mEngine->Operations(),
                         [this](bool aInternetBuyer) { mEngine->SetInternetBuyer(aInternetBuyer); });
    Exec(login);
    mEngine->SetServerIP(ToWindows1252(login.ServerAddress()));
    mEngine->SetLoginID(ToWindows1252(login.LoginID().toUpper()));
    mEngine->SetInternetBuyer(login.InternetBuyer());
}

void TfrmMain::OpenSettingsWindow()
{
    TfrmSettings settings(this);
    settings.SetLanguage(mEngine->Language());
    settings.LoadAmountKeys(mEngine->AmountKeys());
    settings.LoadDailyAutoBuyBudget(mEngine->DailyAutoBuyBudget());
    settings.LoadClockFrames(mClockWall->FrameCount(), MostFramesOnScreen());
    const QString team = ReadTeamDatabase(DataFolder() + QLatin1String(DataFile::Settings));
    settings.LoadTeamDatabase(team);
    if (Exec(settings) != QDialog::Accepted)
        return;
    auto store = [this](const char* aWhat, const std::function<void()>& aWrite) {
        try {
            aWrite();
        } catch (const std::exception& error) {
            qCWarning(lcMainWindow) << "Storing" << aWhat << "failed:" << error.what();
            PlainText::ShowMessage(QMessageBox::Warning, this, windowTitle(), QString::fromLocal8Bit(error.what()));
        }
    };
    // The keys are in force even when storing them fails; the buyer must know they will not last.
    store("the amount keys", [&] { mEngine->SetAmountKeys(settings.AmountKeys()); });
    // The budget is written before it takes effect: a budget that did not reach the file is not
    // in force, and the one before it stays.
    store("the daily auto-buy budget", [&] { mEngine->SetDailyAutoBuyBudget(settings.DailyAutoBuyBudget()); });
    // Shown at once; a count that did not reach the file lasts until the program ends.
    if (settings.ClockFrames() != mClockWall->FrameCount()) {
        SetClockFrameCount(settings.ClockFrames());
        store("the number of clocks", [&] { TSettingsFile(DataFolder()).WriteClockFrames(settings.ClockFrames()); });
    }
    // The team desk starts with the program: a changed server is in force from the next start.
    if (settings.TeamDatabase() != team)
        store("the team database", [&] { TSettingsFile(DataFolder()).WriteTeamDatabase(ToWindows1252(settings.TeamDatabase())); });
    // Every window follows at once; the file keeps it for the next start.
    if (settings.Language() != mEngine->Language())
        store("the language", [&] { mEngine->KeepLanguage(settings.Language()); });
}

void TfrmMain::Logout()
{
    if (mEngine)
        mEngine->Logout();
}

void TfrmMain::acPageUpExecute()
{
    if (mEngine)
        mEngine->PageUp();
}

void TfrmMain::acPageDownExecute()
{
    if (mEngine)
        mEngine->PageDown();
}

void TfrmMain::acTabExecute()
{
    if (!mEngine)
        return;
    // The next shown frame after the current one that has a clock, round the wall.
    const QList<TClockFrame*> frames = mClockWall->ShownFrames();
    const auto current = std::find_if(frames.begin(), frames.end(), [](TClockFrame* aFrame) { return aFrame->IsCurrent(); });
    const qsizetype start = current == frames.end() ? frames.size() - 1 : current - frames.begin();
    for (qsizetype step = 1; step <= frames.size(); ++step) {
        TClockFrame* frame = frames[(start + step) % frames.size()];
        if (!frame->IsCurrent() && frame->GetClockNr() > 0) {
            mEngine->Operations().ActivateClock(frame->GetClockNr(), nullptr);
            return;
        }
    }
}

void TfrmMain::TransactionFrame1pnlWebcamClick()
{
    if (!mEngine || !LoggedInOrSaySo())
        return;
    QString folder;
    mEngine->Operations().GetDataFolder(folder);
    // The history checks the login identity before it names a folder.
    TfrmTransactionsOverview::ShowHistory(folder, mEngine->LoginID(), mEngine->Language(), this);
}

void TfrmMain::StartMarket()
{
    QString folder;
    mEngine->Operations().GetDataFolder(folder);
    const auto lineOf = [](TClockFrame* aFrame) {
        return TMarketLineTarget{[aFrame] { return aFrame->GetClockNr(); },
                                 [aFrame](const QString& aLine) { aFrame->SetMarketLine(aLine); }};
    };
    QList<TMarketLineTarget> lines;
    for (TClockFrame* frame : mClockWall->AllFrames())
        lines.append(lineOf(frame));
    auto market = std::make_unique<TMarketLink>(folder, lines);
    // The recorder first: a sale updates today's prices before the lines are drawn again.
    if (!mEngine->AddEventListener(&market->Recorder())) {
        qCWarning(lcMainWindow) << "The engine reports no sales; the market history is not recorded";
        return;
    }
    mMarket = std::move(market);
    mEngine->AddEventListener(mMarket.get());
    mEngine->Operations().AddListener(mMarket.get());
    // In the window's own line, never a dialog: the buyer may be in the middle of a buy.
    connect(mMarket.get(), &TMarketLink::RecordingProblem, this, [this](const QString& aText) {
        lblMarketStatus->setText(aText);
        lblMarketStatus->setVisible(!aText.isEmpty());
    });
    connect(mMarket.get(), &TMarketLink::LanguageChanged, this, [this](int aLanguage) {
        if (mMarketWindow)
            mMarketWindow->SetLanguage(aLanguage);
    });
    mMarket->Start();
}

void TfrmMain::StopMarket()
{
    if (!mMarket)
        return;
    // Before the engine goes: the recorder writes what is still queued.
    mEngine->Operations().RemoveListener(mMarket.get());
    mEngine->RemoveEventListener(mMarket.get());
    mEngine->RemoveEventListener(&mMarket->Recorder());
    mMarket.reset();
}

void TfrmMain::StartTeam()
{
    QString folder;
    mEngine->Operations().GetDataFolder(folder);
    const QString database = ReadTeamDatabase(folder + QLatin1String(DataFile::Settings));
    if (database.isEmpty())
        return;
    std::shared_ptr<ITeamSink> sink = mOptions.MakeTeamSink ? mOptions.MakeTeamSink(database) : MakeTeamSink(database);
    auto team = std::make_unique<TTeamLink>(folder, std::move(sink), [this] { return mEngine->LoginID(); });
    if (!mEngine->SetPurchaseJournal(&team->Recorder())) {
        qCWarning(lcMainWindow) << "The engine keeps no purchase file; the team desk does not run";
        return;
    }
    mTeam = std::move(team);
    // An automatic buy of a shared order names it on the server, so every desk counts it there.
    mTeam->Recorder().SetOrderOf([this](const TSaleRecord& aPurchase) -> std::optional<qint64> {
        return mWatch ? mWatch->List().SharedOrderOf(aPurchase) : std::nullopt;
    });
    mEngine->AddEventListener(&mTeam->Recorder());
    mEngine->Operations().AddListener(mTeam.get());
    mTeamDatabase = database;
    const auto show = [this] {
        const int language = mEngine->Language();
        pnlTeamBoard->setText(TfrmTeamBoard::OpenButtonText(language));
        AccessibleNames::Set(pnlTeamBoard, QString(), TfrmTeamBoard::OpenButtonDescription(language));
        pnlTeamBoard->show();
        if (mTeamBoardWindow)
            mTeamBoardWindow->SetLanguage(language);
        lblTeamStatus->setText(mTeam->StatusText());
        lblTeamStatus->setStyleSheet(mTeam->StatusIsProblem()
                                         ? QStringLiteral("color: red; font-size: 12px; font-weight: bold;")
                                         : QStringLiteral("font-size: 12px;"));
        lblTeamStatus->show();
    };
    connect(mTeam.get(), &TTeamLink::StatusChanged, this, show);
    mTeam->Recorder().SetTiming(mOptions.TeamTiming);
    mTeam->Start();
    show();
}

void TfrmMain::StopTeam()
{
    if (!mTeam)
        return;
    // Before the engine goes: no purchase may reach a journal that is gone.
    mEngine->SetPurchaseJournal(nullptr);
    mEngine->Operations().RemoveListener(mTeam.get());
    mEngine->RemoveEventListener(&mTeam->Recorder());
    mTeam.reset();
    pnlTeamBoard->hide();
    delete mTeamBoardWindow;
}

void TfrmMain::pnlTeamBoardClick()
{
    if (mTeamDatabase.isEmpty() || !mEngine)
        return;
    if (!mTeamBoardWindow) {
        mTeamBoardWindow = new TfrmTeamBoard(mTeamDatabase, mEngine->Language(), this);
        mTeamBoardWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    mTeamBoardWindow->show();
    mTeamBoardWindow->raise();
    mTeamBoardWindow->activateWindow();
}

void TfrmMain::StartTeamOrders()
{
    // The firm's orders and their purchases, read on the feed's own thread and handed over queued.
    if (!mTeam || !mWatch)
        return;
    QString folder;
    mEngine->Operations().GetDataFolder(folder);
    const TTeamSetting setting = TTeamSetting::Parse(ReadTeamDatabase(folder + QLatin1String(DataFile::Settings)).toUtf8());
    if (!setting.IsValid())
        return; // the team's status line says why already
    mTeamOrders = std::make_unique<TTeamOrderFeed>(setting);
    TWatchList& list = mWatch->List();
    const TTeamOrderReader* reader = mTeamOrders->Reader();
    connect(reader, &TTeamOrderReader::OrdersRead, &list, &TWatchList::SetSharedOrders);
    connect(reader, &TTeamOrderReader::PurchasesRead, &list,
            [&list](const QList<TOrderPurchase>& aPurchases, bool aAll) {
                if (aAll)
                    list.SetFirmPurchases(aPurchases);
                else
                    list.AddFirmPurchases(aPurchases);
            });
    mTeamOrders->Start();
}

void TfrmMain::StartWatch()
{
    IAutoBuyHost* host = mEngine->AutoBuyHost();
    if (host == nullptr)
        return;
    TWatchLink::TLogin login{[this] {
                                 QString folder;
                                 mEngine->Operations().GetDataFolder(folder);
                                 return folder;
                             },
                             [this] { return mEngine->LoginID(); }};
    auto watch = std::make_unique<TWatchLink>(*host, std::move(login), QList<TClockFrame*>(mClockWall->AllFrames().begin(), mClockWall->AllFrames().end()),
                                              ClockSelectorFrame1, mEngine->Language(), this);
    for (IClockEventListener* listener : watch->EventListeners()) {
        if (!mEngine->AddEventListener(listener)) {
            qCWarning(lcMainWindow) << "The engine reports no lots; the watch list is off";
            return;
        }
    }
    mWatch = std::move(watch);
    mEngine->Operations().AddListener(mWatch.get());
    StartTeamOrders();
    // In the notice line, never a dialog (the buyer may be in the middle of a buy), and not in
    // the selector's message line, where the next auction message would take its place unread.
    connect(mWatch.get(), &TWatchLink::LoadProblem, this,
            [this](const QString& aText) { NoticeLine1->Add([aText](int) { return aText; }); });

    mAutoBuyBar = mWatch->MakeBar(this);
    mAutoBuyBar->setFixedHeight(WatchRowHeight);
    mWatchRow->addWidget(mAutoBuyBar, 1);
    mAutoBuyBar->setStyleSheet(mAutoBuyBar->styleSheet()
                               + QStringLiteral("QPushButton { padding: 0 8px; font-size: 12px; }"
                                                "QLabel#lblAutoBuyState { font-size: 12px; }"));
    mAutoBuyBar->layout()->setContentsMargins(6, 0, 2, 0);
    btnWatch = new QPushButton(this);
    btnWatch->setObjectName(QStringLiteral("btnWatch"));
    btnWatch->setFixedSize(198, WatchRowHeight);
    mWatchRow->addWidget(btnWatch);
    btnWatch->setFocusPolicy(Qt::NoFocus); // the function keys stay with the clocks
    btnWatch->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: black; border: 1px solid "
                                           "yellow; font-size: 12px; font-weight: bold; padding: 0; }"));
    const auto caption = [this] {
        btnWatch->setText(WatchLanguage::Text(mWatch->List().Language(), "WatchRules",
                                              QT_TRANSLATE_NOOP("WatchRules", "Lots to watch")));
        AccessibleNames::Set(btnWatch, QString(),
                             WatchLanguage::Text(mWatch->List().Language(), "WatchRulesAccessible",
                                                 QT_TRANSLATE_NOOP("WatchRulesAccessible",
                                                                   "Opens the watch rules: the lots to watch and what to buy by itself")));
    };
    caption();
    connect(btnWatch, &QPushButton::clicked, this, [this] {
        // The rules belong to a login.
        if (LoggedInOrSaySo() && mWatch)
            mWatch->OpenRulesWindow();
    });
    connect(mWatch.get(), &TWatchLink::LanguageChanged, btnWatch, caption);
}

bool TfrmMain::LoggedInOrSaySo()
{
    if (mEngine->Operations().IsLoggedIn())
        return true;
    // Said where the webcam button asks for a clock: a button that needs a login is never silent.
    ClockSelectorFrame1->ShowHint(QT_TRANSLATE_NOOP("TClockSelectorFrame", "Log in first"));
    return false;
}

void TfrmMain::StopWatch()
{
    if (!mWatch)
        return;
    mEngine->Operations().RemoveListener(mWatch.get());
    for (IClockEventListener* listener : mWatch->EventListeners())
        mEngine->RemoveEventListener(listener);
    mWatch.reset();
}

void TfrmMain::TransactionFrame1pnlMarketClick()
{
    if (!mEngine)
        return;
    if (!mMarketWindow) {
        QString folder;
        mEngine->Operations().GetDataFolder(folder);
        const QString file = mMarket ? mMarket->MarketFile() : folder + QLatin1String(MarketFileName);
        mMarketWindow = new TfrmMarket(file, mEngine->Language(), this);
        mMarketWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    mMarketWindow->show();
    mMarketWindow->raise();
    mMarketWindow->activateWindow();
}
