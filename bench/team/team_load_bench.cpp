// Many desks against one team server: each desk has its own outbox, sender and server sink, as a
// desk of its own would, and records 10 sales and 1 own purchase a second. The sales of the hall
// are the same 10 references on every desk (they all watch the one clock), so the server's pooled
// sales must hold each once; every purchase is a desk's own and must be there exactly once.
// Reports each second's highest pending count of any desk (bounded: the server keeps up), each
// desk's highest, and at the end the rows on the server against what was sent.
//
//   bench_team_load [--seconds N] [--desks N]     (defaults: 600 seconds, 20 desks)
// Needs the throw-away cluster named in QUAYDESK_TEST_PG (tests/support/pgcluster start DIR).
#include "benchadmin.h"
#include "purchaserig.h"
#include "teamdatabase.h"
#include "teamentry.h"
#include "teamoutbox.h"
#include "teamrecorder.h"
#include "teamsinkfactory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QVariant Run(const QString& aConnection, const QString& aStatement) { return RunBenchAdmin(aConnection, aStatement); }

// The rig's sale, at aSecond of today, under aReference.
TSaleRecord MakeLoadSale(const QByteArray& aReference, int aSecond, bool aOwn)
{
    TSaleRecord sale = MakeTeamSale(aSecond % 1000, aOwn);
    sale.Time = QDateTime(QDate::currentDate(), QTime(5, 0)).addSecs(aSecond);
    sale.CheckID = "C" + aReference;
    sale.Reference = aReference;
    return sale;
}

struct TDesk
{
    QByteArray Login;
    QTemporaryDir Folder;
    std::unique_ptr<TTeamRecorder> Recorder;
    std::unique_ptr<TTeamOutbox> Watch; // a connection of its own to read the pending count
    qint64 MaxPending = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"seconds", "How long the desks record (default 600).", "n", "600"});
    parser.addOption({"desks", "How many desks (default 20).", "n", "20"});
    parser.process(app);
    const int seconds = parser.value("seconds").toInt();
    const int deskCount = parser.value("desks").toInt();
    const QString cluster = QString::fromUtf8(qgetenv("QUAYDESK_TEST_PG"));
    if (cluster.isEmpty() || seconds <= 0 || deskCount <= 0) {
        std::fprintf(stderr, "bench_team_load: QUAYDESK_TEST_PG must name a cluster (tests/support/pgcluster start DIR); "
                             "--seconds and --desks above 0\n");
        return 2;
    }

    const QString firm = "load_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    Run(cluster, "CREATE DATABASE " + firm);
    TTeamDatabase(TTeamSetting::Parse((cluster + " dbname=" + firm).toUtf8())).Migrate();

    std::vector<std::unique_ptr<TDesk>> desks;
    for (int n = 0; n < deskCount; ++n) {
        auto desk = std::make_unique<TDesk>();
        desk->Login = "DESK" + QByteArray::number(n + 1);
        const QString user = QStringLiteral("%1_desk%2").arg(firm).arg(n + 1);
        Run(cluster + " dbname=" + firm, QStringLiteral("SELECT quaydesk.add_desk('%1', 'Load')").arg(user));
        const QString folder = desk->Folder.path() + "/";
        desk->Recorder = std::make_unique<TTeamRecorder>(folder, MakeTeamSink(QStringLiteral("%1 dbname=%2 user=%3").arg(cluster, firm, user)));
        QObject::connect(desk->Recorder.get(), &TTeamRecorder::StatusChanged, [login = desk->Login](const TTeamStatus& aStatus) {
            if (aStatus.State == TTeamStatus::TState::Offline)
                std::fprintf(stderr, "%s offline: %s\n", login.constData(), qPrintable(aStatus.Reason));
        });
        desk->Recorder->Start();
        desk->Recorder->LoggedIn(desk->Login, QDateTime::currentDateTime());
        desk->Watch = std::make_unique<TTeamOutbox>(folder + TeamOutboxFileName, "load-watch-" + desk->Login);
        desk->Watch->Open();
        desks.push_back(std::move(desk));
    }

    // Ten ticks a second: every desk sees the tick's sale; on the tenth each buys one lot of its own.
    int tick = 0;
    const int ticks = seconds * 10;
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        const int second = tick / 10;
        const QByteArray saleReference = "S" + QByteArray::number(tick);
        for (const auto& desk : desks) {
            desk->Recorder->SaleSeen(MakeLoadSale(saleReference, second, false));
            if (tick % 10 == 9) {
                const QByteArray reference = desk->Login + "-P" + QByteArray::number(second);
                const QByteArray line = "purchase " + reference;
                desk->Recorder->PurchaseRecorded(MakeLoadSale(reference, second, true), desk->Login, line);
                desk->Recorder->PurchaseFiled(desk->Login, line);
            }
        }
        if (tick % 10 == 9) {
            qint64 most = 0;
            for (const auto& desk : desks) {
                const qint64 pending = desk->Watch->PendingCount();
                desk->MaxPending = std::max(desk->MaxPending, pending);
                most = std::max(most, pending);
            }
            if (second % 10 == 9 || second == seconds - 1)
                std::printf("t=%4ds  most pending on one desk: %lld\n", second + 1, static_cast<long long>(most));
            std::fflush(stdout);
        }
        if (++tick == ticks)
            clock.stop();
    });
    clock.start(100);
    while (tick < ticks)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // Drain: how long until every outbox is empty after the last entry.
    QElapsedTimer drain;
    drain.start();
    for (;;) {
        qint64 left = 0;
        for (const auto& desk : desks)
            left += desk->Watch->PendingCount();
        if (left == 0)
            break;
        if (drain.elapsed() > 120'000) {
            std::printf("still %lld pending 120 s after the end\n", static_cast<long long>(left));
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const qint64 drainMs = drain.elapsed();

    std::printf("\nmax pending per desk:");
    for (const auto& desk : desks)
        std::printf(" %s=%lld", desk->Login.constData(), static_cast<long long>(desk->MaxPending));
    const QString database = cluster + " dbname=" + firm;
    const qint64 saleRows = Run(database, "SELECT count(*) FROM quaydesk.sale").toLongLong();
    const qint64 saleDistinct = Run(database, "SELECT count(DISTINCT reference) FROM quaydesk.sale").toLongLong();
    const qint64 purchaseRows = Run(database, "SELECT count(*) FROM quaydesk.purchase").toLongLong();
    const qint64 purchaseDistinct = Run(database, "SELECT count(DISTINCT (desk_login, reference)) FROM quaydesk.purchase").toLongLong();
    std::printf("\n%d desks, %d s; drained %lld ms after the last entry\n", deskCount, seconds, static_cast<long long>(drainMs));
    std::printf("sales: %lld rows, %lld distinct references, %d sent by each desk (%s)\n", static_cast<long long>(saleRows),
                static_cast<long long>(saleDistinct), ticks, saleRows == saleDistinct && saleRows == ticks ? "ok" : "WRONG");
    std::printf("purchases: %lld rows, %lld distinct, %d bought (%s)\n", static_cast<long long>(purchaseRows),
                static_cast<long long>(purchaseDistinct), deskCount * seconds,
                purchaseRows == purchaseDistinct && purchaseRows == deskCount * seconds ? "ok" : "WRONG");
    const bool ok = saleRows == saleDistinct && saleRows == ticks && purchaseRows == purchaseDistinct && purchaseRows == deskCount * seconds;

    for (auto& desk : desks) {
        desk->Watch.reset();
        desk->Recorder.reset();
    }
    Run(cluster, "DROP DATABASE " + firm + " WITH (FORCE)");
    return ok ? 0 : 1;
}
