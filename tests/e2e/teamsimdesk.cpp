// One team desk without a display, in a process of its own, for the two-desk test: the real clock
// engine and communication module logged in to quaysim, the team recorder sending to the firm's
// server as the main window wires it, and the firm's purchases read back as the desk's orders
// read them.
//
//   e2e_team_desk SERVER LOGIN PASSWORD CLOCK BUYER DATABASE [AUTO-ORDER]
//                                                          (XDG_DATA_HOME: its own folder)
//
// With AUTO-ORDER (a shared order's identity on the server) the desk's watch list runs as the
// main window wires it: the firm's orders and purchases from the feed, this login's auto-buy
// consent for that order given through the watch list (kept in sharedauto.txt) and auto-buy armed.
// It then also writes "order BOUGHT TEXT" after every change of the order's count (the firm's
// boxes as this desk counts them, and the remainder as the buyer reads it).
//
// Reads lines on stdin: "buy" presses F1 (one box) at the next falling price of CLOCK, "quit"
// logs out and ends. Writes lines on stdout: "ready", "bought REFERENCE" (an own purchase as the
// engine recorded it), "firm REFERENCE" (a purchase of any desk read from the server) and "team
// STATE PENDING" (the sender's state: 0 starting, 1 connected, 2 offline, 3 outbox failed).
#include "datafolder.h"
#include "recordingclock.h"
#include "communicationmodule.h"
#include "clockengine.h"
#include "teamorderfeed.h"
#include "teamrecorder.h"
#include "teamsinkfactory.h"
#include "engineautobuyhost.h"
#include "watchlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QByteArray& aLine)
{
    std::fwrite(aLine.constData(), 1, size_t(aLine.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Says each own purchase, then hands it to the team recorder.
class TSayingJournal : public IPurchaseJournal
{
public:
    explicit TSayingJournal(IPurchaseJournal& aNext) : mNext(aNext) {}
    void PurchaseRecorded(const TSaleRecord& aPurchase, const QByteArray& aLoginID, const QByteArray& aFileLine) override
    {
        mNext.PurchaseRecorded(aPurchase, aLoginID, aFileLine);
        Say("bought " + aPurchase.Reference);
    }
    void PurchaseFiled(const QByteArray& aLoginID, const QByteArray& aFileLine) override
    {
        mNext.PurchaseFiled(aLoginID, aFileLine);
    }

private:
    IPurchaseJournal& mNext;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 && args.size() != 8) {
        std::fprintf(stderr, "usage: e2e_team_desk SERVER LOGIN PASSWORD CLOCK BUYER DATABASE [AUTO-ORDER]\n");
        return 2;
    }
    const QByteArray server = args[1].toLatin1();
    const QByteArray login = args[2].toLatin1();
    const QByteArray password = args[3].toLatin1();
    const int clock = args[4].toInt();
    const int buyer = args[5].toInt();
    const QString database = args[6];
    const qint64 autoOrder = args.size() == 8 ? args[7].toLongLong() : 0;

    // The installation's auction list: the purchases' halls.
    QDir().mkpath(DataFolderPath());
    QFile auctions(DataFolderPath() + QLatin1String(DataFile::AuctionList));
    if (!auctions.open(QIODevice::WriteOnly))
        return 1;
    auctions.write("1=MAT=Lota de Matosinhos\r\n2=PEN=Lota de Peniche\r\n3=MAT=Lota de Matosinhos\r\n4=PEN=Lota de Peniche\r\n");
    auctions.close();

    TdmCommunication comm(QStringList{QStringLiteral(QUAY_COMMENGINE_PATH)});
    if (!comm.Zentar().EngineLoaded()) {
        std::fprintf(stderr, "%s\n", qPrintable(comm.Zentar().EngineLoadReason()));
        return 1;
    }
    comm.SetCommandLine({});
    comm.SetReconnectInterval(50);
    TClockEngineEnvironment environment;
    environment.CommandLine = QStringList();
    environment.Pause = [](std::chrono::milliseconds) {};
    environment.StartProgram = [](const QString&, const QStringList&) { return false; };
    TClockEngine engine(std::move(environment));
    TRecordingClockListener listener(clock);
    engine.AddCommLink(&comm);
    engine.AddListener(&listener);

    // Short pauses: the test waits for the sender's rounds, never for a protocol time-out.
    TTeamRecorder recorder(DataFolderPath(), MakeTeamSink(database));
    TTeamTiming timing;
    timing.Poll = std::chrono::milliseconds(20);
    timing.RetryFirst = std::chrono::milliseconds(50);
    timing.RetryMost = std::chrono::milliseconds(200);
    recorder.SetTiming(timing);
    QObject::connect(&recorder, &TTeamRecorder::StatusChanged, [](const TTeamStatus& aStatus) {
        Say("team " + QByteArray::number(int(aStatus.State)) + ' ' + QByteArray::number(aStatus.Pending));
    });
    recorder.Start();
    // The watch list with its auto-buyer, as the main window has it (no chime, English texts).
    TEngineAutoBuyHost autoBuyHost(engine);
    TWatchList watch(autoBuyHost, nullptr, LanguageIndex::English);
    const int autoRule = autoOrder > 0 ? SharedRuleId(autoOrder) : 0;
    if (autoOrder > 0) {
        for (IClockEventListener* watcher : watch.EventListeners())
            engine.AddEventListener(watcher);
        recorder.SetOrderOf([&watch](const TSaleRecord& aPurchase) { return watch.SharedOrderOf(aPurchase); });
        QObject::connect(&watch, &TWatchList::OrdersChanged, &app, [&] {
            const QList<TWatchRule>& rules = watch.AutoBuyer().BookToday().Rules();
            for (qsizetype i = 0; i < rules.size(); ++i) {
                if (rules[i].Id == autoRule)
                    Say("order " + QByteArray::number(watch.AutoBuyer().BookToday().Progress(autoRule).Boxes) + ' '
                        + watch.RemainingText(int(i)).toUtf8());
            }
        });
        QObject::connect(&watch, &TWatchList::Message, &app, [](const QString& aText, bool aWarning) {
            std::fprintf(stderr, "desk %s: %s\n", aWarning ? "warning" : "note", qPrintable(aText));
        });
    }
    TSayingJournal journal(recorder);
    engine.SetPurchaseJournal(&journal);
    engine.AddEventListener(&recorder);

    // The feed finds a crashed server only at its next look: short here, so the case need not wait.
    TTeamFeedTiming feedTiming;
    feedTiming.Look = std::chrono::milliseconds(300);
    feedTiming.Retry = std::chrono::milliseconds(200);
    TTeamOrderFeed feed(TTeamSetting::Parse(database.toUtf8()), feedTiming);
    QObject::connect(feed.Reader(), &TTeamOrderReader::PurchasesRead, &app,
                     [&](const QList<TOrderPurchase>& aPurchases, bool aAll) {
                         if (autoOrder > 0)
                             aAll ? watch.SetFirmPurchases(aPurchases) : watch.AddFirmPurchases(aPurchases);
                         for (const TOrderPurchase& purchase : aPurchases)
                             Say("firm " + purchase.Reference);
                     });
    if (autoOrder > 0)
        QObject::connect(feed.Reader(), &TTeamOrderReader::OrdersRead, &watch, &TWatchList::SetSharedOrders);
    feed.Start();

    engine.SetServerIP(server);
    engine.SetLoginID(login);
    engine.Login(server, login, password);

    bool opened = false;
    int buys = 0;                 // buys asked for and not pressed yet
    qsizetype seen = 0;           // notifications looked at
    QByteArray lastPrice;
    QTimer look;
    look.setInterval(2);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!opened && engine.IsLoggedIn()) {
            engine.ActivateClock(clock, &listener);
            engine.SetSubnumber(&listener, buyer);
            if (autoOrder > 0) {
                // The buyer's consent on this desk, then armed (the confirmation is the window's).
                if (!watch.LogIn(DataFolderPath(), login))
                    app.exit(1);
                watch.Store().SetSharedAutoBuy(autoRule, true);
                watch.Arming().Arm();
            }
            opened = true;
            Say("ready");
        }
        // A falling price is a running clock: the key buys at it.
        for (; seen < listener.Notifications.size(); ++seen) {
            const TRecordedNotify& notify = listener.Notifications[seen];
            if (notify.Code != NotifyCode::Price)
                continue;
            const QByteArray price = notify.Value.toByteArray();
            const bool falling = !lastPrice.isEmpty() && price.toInt() < lastPrice.toInt();
            lastPrice = price;
            if (falling && buys > 0 && engine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier))
                --buys;
        }
    });
    look.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QByteArray command = pending.left(end).trimmed();
            if (command == "buy")
                ++buys;
            else if (command == "quit")
                app.quit();
        }
    });

    const int status = app.exec();
    look.stop();
    engine.Logout();
    engine.RemoveEventListener(&recorder);
    if (autoOrder > 0) {
        for (IClockEventListener* watcher : watch.EventListeners())
            engine.RemoveEventListener(watcher);
    }
    engine.SetPurchaseJournal(nullptr);
    engine.RemoveListener(&listener);
    engine.RemoveCommLink(&comm);
    return status;
}
