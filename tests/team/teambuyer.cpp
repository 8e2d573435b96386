// A desk's purchase path in a process of its own, for the kill tests: the purchase book appends
// own purchases to the purchase file with the team outbox as its journal, and the sender talks to
// a server that never answers. "loop": buys until killed, printing each purchase's number once its
// recording has returned. "between": one purchase, killed by itself once the outbox holds it and
// before the purchase line is written.
#include "fakesink.h"
#include "purchaserig.h"
#include "teamrecorder.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

// The recorder, killed by itself after the outbox write.
class TDyingJournal final : public IPurchaseJournal
{
public:
    explicit TDyingJournal(TTeamRecorder& aRecorder) : mRecorder(aRecorder) {}
    void PurchaseRecorded(const TSaleRecord& aPurchase, const QByteArray& aLoginID, const QByteArray& aFileLine) override
    {
        mRecorder.PurchaseRecorded(aPurchase, aLoginID, aFileLine);
        std::fflush(stdout);
        std::raise(SIGKILL);
    }
    void PurchaseFiled(const QByteArray& aLoginID, const QByteArray& aFileLine) override
    {
        mRecorder.PurchaseFiled(aLoginID, aFileLine);
    }

private:
    TTeamRecorder& mRecorder;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool between = qstrcmp(argv[2], "between") == 0;

    TPurchaseRig rig(folder);
    auto silent = std::make_shared<TFakeTeamSink>();
    silent->SetHang(true);
    TTeamRecorder recorder(folder, silent);
    recorder.Start();
    TDyingJournal dying(recorder);
    rig.Book().SetJournal(between ? static_cast<IPurchaseJournal*>(&dying) : &recorder);
    for (int n = 1;; ++n) {
        rig.Buy(n);
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
