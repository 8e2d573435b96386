// quaysim: a local auction (the organisation's server and one clock gateway) on loopback.
#include "simapp.h"
#ifdef QUAYSIM_HTTP
#include "simhttp.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The values main returns; the help text lists the same four meanings, so a new code belongs in
// both places.
enum TExitCode { ecOk = 0, ecUsage = 1, ecScenario = 2, ecListen = 3 };

// A socket pair, filled by socketpair in main: the signal handler writes to end 1 and the event
// loop reads end 0; both stay -1 until then.
int g_SignalPipe[2] = {-1, -1};

// Runs as the signal handler, so it only writes one byte, write being async-signal-safe; the
// stopping itself happens in the notifier's slot in main.
void OnSignal(int)
{
    const char byte = 1;
    // The byte's value is never looked at; any byte wakes the notifier.
    [[maybe_unused]] const auto written = ::write(g_SignalPipe[1], &byte, 1);
}

// Flushes after each write so lines appear at once and in order, also when the stream is a pipe;
// the text must end in a NUL, as a QByteArray's constData does.
void Print(FILE* aStream, const QByteArray& aText)
{
    std::fputs(aText.constData(), aStream);
    std::fflush(aStream);
}

// Prefixes "quaysim: " and returns aCode, so a fatal error can be written as return Fail(...);
// option checks ignore the return and clear ok instead, so every bad option is reported before
// exiting.
int Fail(int aCode, const QString& aText)
{
    Print(stderr, "quaysim: " + aText.toLocal8Bit() + "\n");
    return aCode;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the parser processes the arguments and before the notifier and timers
    // below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaysim"));

    QCommandLineParser parser;
    // This text is what --help prints; its defaults, ranges and exit codes must agree with the
    // options and checks below.
    parser.setApplicationDescription(QStringLiteral(
        "A local auction for Quaydesk: the organisation's server and one clock gateway, listening on loopback.\n"
        "Quaydesk logs in to the server (remote port 8003), which names the gateway; the gateway runs the\n"
        "scenario's clocks in real time (scaled by --speed), takes buy intentions, and robot buyers compete.\n"
        "Every message in and out is logged on standard output with the names of its fields; passwords are masked.\n"
        "Quaydesk always connects to port 8003, so keep both ports at 8003 for it; other ports serve scripted peers.\n"
        "\n"
        "The auction: each clock shows a lot (\"dm\" \"LD\" and the step table \"DI\"), starts it (\"cs\") and runs the\n"
        "price down by its step table. The first valid buy intention (\"bi\") wins at its own price: \"bi\" echo,\n"
        "\"ba\" and \"dm\" \"TR\" to every buyer. Valid means the check identity of the running offer, a price no\n"
        "higher than the start price and no lower than the gateway's own price less 2 steps (the buyer's clock\n"
        "lags by the line delay), and an amount: boxes, -1 for the whole lot, 0 to be asked (\"odm\" \"BEA\", answer\n"
        "\"EBA\" within amountTimeoutMs). Boxes left over are offered again; a run at its minimum waits\n"
        "floorGraceTicks ticks, then ends unsold (\"csp\", reason 127). A clock tells its step time in whole real\n"
        "milliseconds and steps at exactly that time from the run's start, at any speed. Each \"bi\" is logged with\n"
        "the gateway's price when it arrived and how many steps high or low the buy was; the summary sums them up.\n"
        "\n"
        "Credit: a user with a creditLimit or a balance has a credit line; the server sends both (\"fdm\"\n"
        "\"SALDOINFO\"). The gateway refuses a buy that costs more than the balance less what the user has bought\n"
        "in this run (the limit only colours the buyer's credit). Cost = price x boxes x box weight; a whole lot\n"
        "counts the boxes left, a typed amount is judged when it arrives (refused then, the offer ends and its\n"
        "boxes come again). A refused buy sells nothing and the clock runs on; the buyer is told why (\"fdm\"\n"
        "\"MESSAGE\") and the log says \"credit refused\" with the cost and the credit left. A user with neither\n"
        "figure buys without limit and is sent no balance.\n"
        "\n"
        "The market: robots value a lot alike, so sales of one fish cluster around a going price; a generator\n"
        "gives each species a price level, earlier sizes and freshness grades fetch more, and the level wanders\n"
        "slowly from lot to lot. When a clock starts its lots again, each round moves the level by up to 6 %.\n"
        "\n"
        "The line: --line-delay, --line-jitter and --line-loss put a line of quaysim's own between both peers and\n"
        "their clients. Every message the server or the gateway sends or receives is held for the delay, varied\n"
        "uniformly by up to the jitter either way (never below 0); a \"lost\" message arrives one --line-retransmit\n"
        "time late. Messages keep their order per connection and direction, as TCP keeps it, so a late one holds\n"
        "back those behind it; connecting and the handshake are not delayed. The same --seed draws the same line.\n"
        "The log shows a message where it passes the socket: a sent one after the line, a received one before it.\n"
        "\n"
        "Scenario (JSON; --print-default-scenario shows a complete one). Prices in hundredths, weights in tenths of\n"
        "a kilogram, times in scenario milliseconds:\n"
        "  name, newsletterTitle, newsletterText; gateway {id, localIP, publicIP} (loopback; default: --gateway-address)\n"
        "  timings {announceMs, resultMs, amountTimeoutMs, floorGraceTicks}; thresholds {good, average, bad}\n"
        "  halls [{id, name, shortName, auctionCode}]\n"
        "  clocks [{number 1-20, hall, clusterID, startAfterMs, stepTable {tickMs, rows [[threshold, step], ...]},\n"
        "           lots [{number, startPrice, minimumPrice, boxes, boxWeight, vessel, species, size, freshness,\n"
        "           presentation}] or generator {count, firstNumber, seed, startPriceMin, startPriceMax,\n"
        "           minimumPercent, boxesMax, boxWeight, vessels, species, sizes, freshness, presentations}}]\n"
        "  users [{login, password or passwordHash \"sha256:<salt hex>:<hex of sha256(salt + password)>\",\n"
        "          creditLimit, balance (default: creditLimit; both in hundredths, both left out: no limit),\n"
        "          invoices [{auctionCode, stamp ddMMyyyyhhmm}], message,\n"
        "          clocks [{number, buyer, rights, subBuyers [{number, name, allowed}]}]}]\n"
        "  robots {count, appetite 0-1, firstBuyerNumber}; events [{atMs, action \"dropConnections\", role\n"
        "          \"gateway\"|\"server\"|\"both\"} or {atMs, action \"putLot\", clock, lot {as in lots}}]\n"
        "\n"
        "Exit codes: 0 done, 1 bad option, 2 bad scenario file, 3 an address cannot be listened on.\n"
        "SIGINT or SIGTERM stop it cleanly."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption scenario(QStringLiteral("scenario"),
        QStringLiteral("Play the JSON scenario <file> (users, halls, clocks, lots or a lot generator, step tables, "
                       "timings, robots, credit, events). Without it the built-in demo scenario plays."),
        QStringLiteral("file"));
    const QCommandLineOption printScenario(QStringLiteral("print-default-scenario"),
        QStringLiteral("Write the built-in scenario to standard output (a start for your own) and exit."));
    // Defaults are given as text; each one goes through the same checks below as a typed value.
    const QCommandLineOption serverAddress(QStringLiteral("server-address"),
        QStringLiteral("Loopback address the server listens on (default 127.0.0.1)."), QStringLiteral("ip"),
        QStringLiteral("127.0.0.1"));
    const QCommandLineOption serverPort(QStringLiteral("server-port"),
        QStringLiteral("TCP port of the server (default 8003)."), QStringLiteral("port"), QStringLiteral("8003"));
    const QCommandLineOption gatewayAddress(QStringLiteral("gateway-address"),
        QStringLiteral("Loopback address the gateway listens on and the server names, unless the scenario names "
                       "others (default 127.0.0.2)."),
        QStringLiteral("ip"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption gatewayPort(QStringLiteral("gateway-port"),
        QStringLiteral("TCP port of the gateway (default 8003)."), QStringLiteral("port"), QStringLiteral("8003"));
    const QCommandLineOption httpAddress(QStringLiteral("http-address"),
        QStringLiteral("Loopback address of the newsletter and webcam pages (default 127.0.0.1)."),
        QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    // The only port where 0 is accepted (aZeroAllowed below); 0 means no pages at all.
    const QCommandLineOption httpPort(QStringLiteral("http-port"),
        QStringLiteral("HTTP port of the pages (default 8080; 0 turns the pages off)."), QStringLiteral("port"),
        QStringLiteral("8080"));
    const QCommandLineOption seed(QStringLiteral("seed"),
        QStringLiteral("Seed of the robot buyers: the same seed plays the same auction (default 1)."),
        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption speed(QStringLiteral("speed"),
        QStringLiteral("Speed factor for every time of the scenario: 2 runs twice as fast (default 1)."),
        QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption once(QStringLiteral("once"),
        QStringLiteral("Offer every lot once, then print a summary of the sales and exit. Without it the clocks "
                       "start over with their first lot."));
    const QCommandLineOption lineDelay(QStringLiteral("line-delay"),
        QStringLiteral("Delay every message the server and the gateway send and receive by <ms> each way "
                       "(default 0: no line)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption lineJitter(QStringLiteral("line-jitter"),
        QStringLiteral("Vary each message's delay uniformly by up to <ms> either way, never below 0 (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption lineLoss(QStringLiteral("line-loss"),
        QStringLiteral("Let <percent> of the messages arrive one retransmission time late, holding back those "
                       "behind them (default 0)."),
        QStringLiteral("percent"), QStringLiteral("0"));
    const QCommandLineOption lineRetransmit(QStringLiteral("line-retransmit"),
        QStringLiteral("How late a lost message arrives (default 200)."), QStringLiteral("ms"), QStringLiteral("200"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Log nothing but errors and the summary."));
    // An option not added here is unknown to the parser, and value() on it gives nothing useful.
    parser.addOptions({scenario, printScenario, serverAddress, serverPort, gatewayAddress, gatewayPort, httpAddress,
                       httpPort, seed, speed, lineDelay, lineJitter, lineLoss, lineRetransmit, once, quiet});
    // Handles --help, --version and unknown options itself and exits on them, before any of the
    // checks below run.
    parser.process(app);

    // Checked before the other options are validated, so printing the scenario works even with bad
    // values elsewhere.
    if (parser.isSet(printScenario)) {
        Print(stdout, DefaultSimScenarioText());
        return ecOk;
    }

    TSimOptions options;
    // Collects every failure: each check prints its own message and clears ok, and the exit comes
    // only after all of them have run.
    bool ok = true;
    // Accepts 1 to 65535, or 0 to 65535 with aZeroAllowed: "0" fails for --server-port but passes
    // for --http-port; a bad value is still returned, and is only used if ok stays true.
    auto port = [&](const QCommandLineOption& aOption, bool aZeroAllowed) {
        bool good = false;
        const int value = parser.value(aOption).toInt(&good);
        if (!good || value < (aZeroAllowed ? 0 : 1) || value > 65535) {
            Fail(ecUsage, QStringLiteral("--%1 must be a port number").arg(aOption.names().first()));
            ok = false;
        }
        return value;
    };
    // The text is converted to Latin-1 and must pass IsLoopbackAddress; on failure the message
    // names the option through its first name.
    auto address = [&](const QCommandLineOption& aOption) {
        const QByteArray value = parser.value(aOption).toLatin1();
        if (!IsLoopbackAddress(value)) {
            Fail(ecUsage, QStringLiteral("--%1 must be an IPv4 address in 127.0.0.0/8").arg(aOption.names().first()));
            ok = false;
        }
        return value;
    };
    options.ServerAddress = address(serverAddress);
    options.ServerPort = port(serverPort, false);
    options.GatewayAddress = address(gatewayAddress);
    options.GatewayPort = port(gatewayPort, false);
    // The page address and port stay out of TSimOptions because only main uses them, for TSimHttp.
    const QByteArray pagesAddress = address(httpAddress);
    const int pagesPort = port(httpPort, true);
    // good is shared by the seed, speed, milliseconds and loss checks; each conversion sets it
    // again before it is read.
    bool good = false;
    // Unsigned conversion: text such as "-1" fails it, hence the message "0 or more".
    options.Seed = parser.value(seed).toUInt(&good);
    if (!good)
        {
        Fail(ecUsage, QStringLiteral("--seed must be a whole number of 0 or more"));
        ok = false;
    }
    // Speed scales every scenario time: 0.01 is a hundredth of real speed, 1000 a thousandfold.
    options.Speed = parser.value(speed).toDouble(&good);
    if (!good || options.Speed < 0.01 || options.Speed > 1000)
        {
        Fail(ecUsage, QStringLiteral("--speed must be a number from 0.01 to 1000"));
        ok = false;
    }
    // Accepts aLeast to 10000: delay and jitter may be 0, the retransmission time must be at least
    // 1 ms.
    auto milliseconds = [&](const QCommandLineOption& aOption, int aLeast) {
        const int value = parser.value(aOption).toInt(&good);
        if (!good || value < aLeast || value > 10000) {
            Fail(ecUsage, QStringLiteral("--%1 must be a whole number of milliseconds from %2 to 10000")
                              .arg(aOption.names().first())
                              .arg(aLeast));
            ok = false;
        }
        return value;
    };
    options.Line.DelayMs = milliseconds(lineDelay, 0);
    options.Line.JitterMs = milliseconds(lineJitter, 0);
    options.Line.RetransmitMs = milliseconds(lineRetransmit, 1);
    options.Line.LossPercent = parser.value(lineLoss).toDouble(&good);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!good || !(options.Line.LossPercent >= 0 && options.Line.LossPercent <= 100)) {
        Fail(ecUsage, QStringLiteral("--line-loss must be a percentage from 0 to 100"));
        ok = false;
    }
    options.Once = parser.isSet(once);
    // Both peers listen on TCP; the same address and port twice could not both be listened on, so
    // this is reported as a bad option before anything starts.
    if (options.ServerAddress == options.GatewayAddress && options.ServerPort == options.GatewayPort)
        {
        Fail(ecUsage, QStringLiteral("server and gateway need different addresses or ports"));
        ok = false;
    }
    if (!ok)
        return ecUsage;

    // The built-in text is always loaded first and replaced only when --scenario names a file.
    QByteArray text = DefaultSimScenarioText();
    const bool builtIn = !parser.isSet(scenario);
    if (!builtIn) {
        QFile file(parser.value(scenario));
        if (!file.open(QIODevice::ReadOnly))
            return Fail(ecScenario, QStringLiteral("cannot read scenario %1: %2").arg(file.fileName(), file.errorString()));
        text = file.readAll();
    }
    // Built-in and file text take the same parse; a null Scenario means Error holds the reason,
    // and the message names the file or "(built-in)".
    TSimScenarioResult parsed = ParseSimScenario(text);
    if (!parsed.Scenario)
        return Fail(ecScenario, QStringLiteral("bad scenario %1: %2")
                                    .arg(builtIn ? QStringLiteral("(built-in)") : parser.value(scenario), parsed.Error));

    // --quiet hides the message log, but the sink still prints lines that start with "error".
    const bool logMessages = !parser.isSet(quiet);
    // Each logged line gets the local time to the millisecond and the role in brackets, e.g.
    // "12:00:01.250 [gateway] ...".
    TSimApp sim(*parsed.Scenario, options, [logMessages](const QByteArray& aRole, const QByteArray& aLine) {
        if (logMessages || aLine.startsWith("error"))
            Print(stdout, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1() + " ["
                              + aRole + "] " + aLine + "\n");
    });
    QString error;
    // Fails when either address cannot be listened on; the run then ends with code 3 before the
    // banner is printed.
    if (!sim.Start(error))
        return Fail(ecListen, error);

    // The banner: scenario name, seed, speed, both listening addresses with their network
    // identities, and the line only when it is active.
    Print(stdout, "quaysim: \"" + parsed.Scenario->Name + "\", seed " + QByteArray::number(options.Seed) + ", speed "
                      + QByteArray::number(options.Speed) + "\n  server  " + options.ServerAddress + ":"
                      + QByteArray::number(options.ServerPort) + " (" + TSimServer::kNetworkID + ")\n  gateway "
                      + options.GatewayAddress + ":" + QByteArray::number(options.GatewayPort) + " ("
                      + parsed.Scenario->GatewayID + ")\n"
                      + (options.Line.Active() ? "  line    " + options.Line.Text() + "\n" : QByteArray()));
#ifdef QUAYSIM_HTTP
    // Held until main returns, so the pages keep serving for the whole event loop.
    std::unique_ptr<TSimHttp> pages;
    if (pagesPort > 0) {
        pages = std::make_unique<TSimHttp>(sim);
        if (!pages->Listen(pagesAddress, pagesPort, error))
            return Fail(ecListen, error);
        QByteArray lines = "  newsletter " + pages->BaseUrl() + "newsletter\n";
        // One webcam address per hall, with the hall ID percent-encoded so it stays a single path
        // segment.
        for (const TSimHall& hall : parsed.Scenario->Halls)
            lines += "  webcam     " + pages->BaseUrl() + "webcam/" + QByteArray(hall.ID).toPercentEncoding() + "  ("
                     + hall.Name + ")\n";
        Print(stdout, lines);
    }
#else
    // Without the HTTP pages the address is still checked above, but nothing uses it.
    Q_UNUSED(pagesAddress);
    if (pagesPort > 0)
        Print(stdout, "  (this build has no HTTP pages)\n");
#endif
    // Every user is listed by login; a password is added only for the built-in scenario and only
    // when the plain one is not empty, so passwords from a scenario file are never printed.
    for (const TSimUser& user : parsed.Scenario->Users)
        // Only the built-in demo accounts have published passwords.
        Print(stdout, "  login " + user.Login
                          + (builtIn && !user.Password.isEmpty() ? " password " + user.Password : QByteArray()) + "\n");

    // Set up after Start and the banner: a SIGINT or SIGTERM before the handlers below are
    // installed still has its default effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_SignalPipe) != 0)
        return Fail(ecListen, QStringLiteral("cannot set up signal handling"));
    QSocketNotifier stopper(g_SignalPipe[0], QSocketNotifier::Read);
    // Reads the one byte so the notifier does not fire again for it, then ends the event loop; a
    // second signal only writes another byte and quits again.
    QObject::connect(&stopper, &QSocketNotifier::activated, &app, [&] {
        char byte;
        [[maybe_unused]] const auto readBytes = ::read(g_SignalPipe[0], &byte, 1);
        Print(stdout, "quaysim: stopping\n");
        app.quit();
    });
    // Installed only after the notifier exists, so every byte the handler writes has a reader.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // With --once the simulation ends the event loop itself once every clock has finished.
    QObject::connect(&sim, &TSimApp::Finished, &app, [&] { app.quit(); });
    const int result = app.exec();
    // Stopped before the summary is built; Summary only reads the gateway's sales and tally.
    sim.Stop();
    // A summary is printed only with --once or --quiet; a plain run stopped by a signal ends
    // without one.
    if (options.Once || parser.isSet(quiet))
        Print(stdout, "quaysim summary:\n" + sim.Summary());
    return result;
}
