// One-way latency of a 150-byte frame over loopback TCP: from SendTo on one engine to the data-in
// callback of the engine that listens, next to a plain blocking POSIX socket pair. Both run in
// one thread, so neither pays for a thread switch. Median and p99 are reported as counters.
#include "orvoengineloader.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Builds 4 header bytes, then 144 'x', then "\x03", then 'c', for 4 + 144 + 1 + 1 = 150 bytes.
QByteArray Frame150()
{
    QByteArray f("\x01" "bi" "\x02");
    f += QByteArray(150 - 6, 'x');
    f += "\x03";
    f += 'c';
    return f;
}

// Sorts the samples in place. The median is the element at size/2, and p99 the one at size*99/100,
// capped at size-1 (index 19,800 for 20,000 samples). With no samples it sets no counters.
void ReportPercentiles(benchmark::State& aState, std::vector<double>& aMicros)
{
    if (aMicros.empty())
        return;
    std::sort(aMicros.begin(), aMicros.end());
    aState.counters["median_us"] = aMicros[aMicros.size() / 2];
    aState.counters["p99_us"] = aMicros[std::min(aMicros.size() - 1, aMicros.size() * 99 / 100)];
}

void BM_EngineSendToPeerDataIn(benchmark::State& aState)
{
    TOrvoEngineLoadResult sender = TOrvoEngineLoader::Load({QStringLiteral(QUAY_COMMENGINE_PATH)}, nullptr);
    TOrvoEngineLoadResult receiver = TOrvoEngineLoader::Load({QStringLiteral(QUAY_COMMENGINE_PATH)}, nullptr);
    if (!sender.Engine() || !receiver.Engine()) {
        aState.SkipWithError(sender.Reason.toLatin1().constData());
        return;
    }
    // The probe server asks the system for a free loopback port and closes at the end of this
    // scope, so the receiver engine can listen on that port.
    int port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    bool connected = false;
    bool arrived = false;
    receiver.Engine()->SetOnDataIn([&](int, int, const QByteArray&, const QByteArray&, int) { arrived = true; });
    sender.Engine()->SetOnConnected([&](int, int, const QByteArray&, const QByteArray&, int) { connected = true; });
    receiver.Engine()->AddConnection(4, "Server", TOrvoConnectionType::ctTCP, "127.0.0.1", port, "", 0, true, false, false);
    sender.Engine()->AddConnection(4, "TCPClient", TOrvoConnectionType::ctTCP, "", 0, "", port, true, false, false);
    sender.Engine()->ConnectUserToDefaultPort(4, "127.0.0.1", "PEER");
    // WaitForMoreEvents blocks until an event arrives, so the wait does not spin. Nothing is sent
    // before the sender reports the connection.
    while (!connected)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QByteArray frame = Frame150();
    std::vector<double> micros;
    for (auto _ : aState) {
        // The flag is cleared before each send, so the loop below waits for this frame rather than
        // an earlier one.
        arrived = false;
        const auto start = Clock::now();
        sender.Engine()->SendToDefaultPort(4, "PEER", "127.0.0.1", frame);
        while (!arrived)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        micros.push_back(us);
        // With manual time, each iteration counts as the measured latency in seconds: 42 us
        // becomes 0.000042.
        aState.SetIterationTime(us / 1e6);
    }
    ReportPercentiles(aState, micros);
}
BENCHMARK(BM_EngineSendToPeerDataIn)->UseManualTime()->Iterations(20000);

void BM_PosixBlockingPairBaseline(benchmark::State& aState)
{
    // A listener on loopback port 0 lets the system choose the port, and getsockname writes it
    // back into address. Then connect followed by accept yields the connected pair a and b.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &len);
    const int a = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(a, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int b = ::accept(listener, nullptr, nullptr);
    // TCP_NODELAY on both ends sends each small frame at once instead of holding it back to
    // combine with later data.
    const int on = 1;
    ::setsockopt(a, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(b, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const QByteArray frame = Frame150();
    char buffer[512];
    std::vector<double> micros;
    for (auto _ : aState) {
        const auto start = Clock::now();
        ::send(a, frame.constData(), frame.size(), 0);
        // TCP may hand the 150 bytes over in pieces, so recv repeats until all have arrived. A
        // result of zero or less ends the wait early.
        for (qsizetype got = 0; got < frame.size();) {
            const ssize_t n = ::recv(b, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            got += n;
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        micros.push_back(us);
        aState.SetIterationTime(us / 1e6);
    }
    ReportPercentiles(aState, micros);
    ::close(a);
    ::close(b);
    ::close(listener);
}
BENCHMARK(BM_PosixBlockingPairBaseline)->UseManualTime()->Iterations(20000);

} // namespace
