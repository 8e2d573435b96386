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
#include "loginwindow.h"
#include "settingswindow.h"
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
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <exception>
#include <functional>

Q_LOGGING_CATEGORY(lcMainWindow, "quay.ui.main")

namespace {
constexpr QRect ToolbarPlace{11, 0, 913, 32};
constexpr QRect SelectorPlace{11, 34, 902, 71};
constexpr QRect Clock1Place{8, 107, 459, 402};
constexpr QRect Clock2Place{464, 107, 459, 402};
constexpr QRect PurchasesRect{8, 517, 914, 162};
constexpr QRect MarketStatusPlace{12, 681, 906, 16};
// Over the oldest purchase rows while a notice waits for its OK; the clocks stay in sight.
constexpr QRect NoticePlace{12, 619, 906, 60};
// The watch row in the gap between the clock frames and the purchases.
constexpr QRect AutoBuyBarPlace{12, 497, 700, 20};
constexpr QRect WatchButtonPlace{720, 497, 198, 20};
} // namespace

TfrmMain::TfrmMain(TMainWindowOptions aOptions, QWidget* aParent)
    : QWidget(aParent), mOptions(std::move(aOptions))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quaydesk"));
    setAttribute(Qt::WA_StyledBackground);
    // A fixed dialog border: the buyer cannot resize the working screen.
    setFixedSize(ClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    MainToolbarFrame1 = new TMainToolbarFrame(this);
    MainToolbarFrame1->setGeometry(ToolbarPlace);
    if (!mOptions.AnimationFile.isEmpty())
        MainToolbarFrame1->SetAnimationFile(mOptions.AnimationFile);
    ClockSelectorFrame1 = new TClockSelectorFrame(this);
    ClockSelectorFrame1->setGeometry(SelectorPlace);
    ClockFrame1 = new TClockFrame(this);
    ClockFrame1->setObjectName(QStringLiteral("ClockFrame1"));
    ClockFrame1->setGeometry(Clock1Place);
    ClockFrame2 = new TClockFrame(this);
    ClockFrame2->setObjectName(QStringLiteral("ClockFrame2"));
    ClockFrame2->setGeometry(Clock2Place);
    TransactionFrame1 = new TTransactionFrame(this);
    TransactionFrame1->setGeometry(PurchasesRect);
    connect(TransactionFrame1, &TTransactionFrame::TransactionOverviewClicked, this,
            &TfrmMain::TransactionFrame1pnlWebcamClick);
    connect(TransactionFrame1, &TTransactionFrame::MarketClicked, this, &TfrmMain::TransactionFrame1pnlMarketClick);
    lblMarketStatus = new QLabel(this);
    lblMarketStatus->setObjectName(QStringLiteral("lblMarketStatus"));
    lblMarketStatus->setGeometry(MarketStatusPlace);
    lblMarketStatus->setTextFormat(Qt::PlainText);
    lblMarketStatus->setStyleSheet(QStringLiteral("color: red; font-size: 12px; font-weight: bold;"));
    lblMarketStatus->hide();
    NoticeLine1 = new TNoticeLine(this);
    NoticeLine1->setGeometry(NoticePlace);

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
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

QList<IClockListener*> TfrmMain::Listeners() const
{
    return {ClockFrame1, ClockFrame2, TransactionFrame1, ClockSelectorFrame1, MainToolbarFrame1, NoticeLine1};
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

    FormResize();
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
    StopWatch();
    if (mOptions.CommLink)
        mEngine->Operations().RemoveCommLink(mOptions.CommLink);
    mEngine.reset();
}

void TfrmMain::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    FormResize();
}

void TfrmMain::FormResize()
{
    if (!ClockFrame1)
        return;
    // The two clock frames share the width; halves round to even.
    const int half = static_cast<int>(std::nearbyint(frameGeometry().width() / 2.0));
    const int frameHeight = TransactionFrame1->y() - ClockFrame1->y() - 20;
    ClockFrame1->setGeometry(ClockFrame1->x(), ClockFrame1->y(), half - 15, frameHeight);
    ClockFrame2->setGeometry(half, ClockFrame2->y(), half - 15, frameHeight);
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
    for (TClockFrame* frame : {ClockFrame1, ClockFrame2}) {
        if (!frame->IsCurrent() && frame->GetClockNr() > 0) {
            mEngine->Operations().ActivateClock(frame->GetClockNr(), nullptr);
            return;
        }
    }
}

void TfrmMain::TransactionFrame1pnlWebcamClick()
{
    if (!mEngine || !mEngine->Operations().IsLoggedIn())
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
    auto market = std::make_unique<TMarketLink>(folder, QList<TMarketLineTarget>{lineOf(ClockFrame1), lineOf(ClockFrame2)});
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
    auto watch = std::make_unique<TWatchLink>(*host, std::move(login), QList<TClockFrame*>{ClockFrame1, ClockFrame2},
                                              ClockSelectorFrame1, mEngine->Language(), this);
    for (IClockEventListener* listener : watch->EventListeners()) {
        if (!mEngine->AddEventListener(listener)) {
            qCWarning(lcMainWindow) << "The engine reports no lots; the watch list is off";
            return;
        }
    }
    mWatch = std::move(watch);
    mEngine->Operations().AddListener(mWatch.get());
    // In the notice line, never a dialog (the buyer may be in the middle of a buy), and not in
    // the selector's message line, where the next auction message would take its place unread.
    connect(mWatch.get(), &TWatchLink::LoadProblem, this,
            [this](const QString& aText) { NoticeLine1->Add([aText](int) { return aText; }); });

    mAutoBuyBar = mWatch->MakeBar(this);
    mAutoBuyBar->setGeometry(AutoBuyBarPlace);
    mAutoBuyBar->setStyleSheet(mAutoBuyBar->styleSheet()
                               + QStringLiteral("QPushButton { padding: 0 8px; font-size: 12px; }"
                                                "QLabel#lblAutoBuyState { font-size: 12px; }"));
    mAutoBuyBar->layout()->setContentsMargins(6, 0, 2, 0);
    btnWatch = new QPushButton(this);
    btnWatch->setObjectName(QStringLiteral("btnWatch"));
    btnWatch->setGeometry(WatchButtonPlace);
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
        // The rules belong to a login: before one, say so where the webcam button asks for a clock.
        if (!mEngine->Operations().IsLoggedIn())
            ClockSelectorFrame1->ShowHint(QT_TRANSLATE_NOOP("TClockSelectorFrame", "Log in first"));
        else if (mWatch)
            mWatch->OpenRulesWindow();
    });
    connect(mWatch.get(), &TWatchLink::LanguageChanged, btnWatch, caption);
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
