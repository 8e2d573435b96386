// The history loading a long purchase file, and one purchase arriving in the frame, each with the
// list's own layout and painting on the event loop.
#include "transactionsoverviewwindow.h"
#include "transactionframe.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int HistoryLines = 100'000;

// HistoryLines purchases spread over the default 30 days, with a realistic variety of texts.
QByteArray PurchaseFile(const QDate& aToday)
{
    static const char* const vessels[] = {"MARIA", "AURORA", "ESTRELA DO MAR", "S\xC3O JO\xC3O", "NOVA ESPERAN\xC7"
                                                                                             "A"};
    static const char* const species[] = {"SARDINHA", "CAVALA", "CARAPAU", "POLVO", "PESCADA", "BIQUEIR\xC3O"};
    QByteArray text;
    text.reserve(HistoryLines * 90);
    const QDateTime start(aToday.addDays(-29), QTime(6, 0));
    for (int i = 0; i < HistoryLines; ++i) {
        const QDateTime time = start.addSecs(i * 25);
        text += QByteArray::number(1 + i % 10) + ";T" + QByteArray::number(100000 + i) + ";417;"
                + QByteArray::number(80 + i % 900) + ';' + time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1()
                + ';' + QByteArray::number(1 + i % 40) + ';' + vessels[i % 5] + ';' + species[i % 6] + ";T"
                + QByteArray::number(1 + i % 4) + ";E;INTEIRO;" + QByteArray::number(100 + i % 5000) + "\r\n";
    }
    return text;
}

void BM_HistoryLoad(benchmark::State& aState)
{
    const bool fillLists = aState.range(0) != 0;
    QTemporaryDir folder;
    const QDate today(2024, 6, 30);
    const QString path = folder.filePath(QStringLiteral("transactions.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(PurchaseFile(today)) < 0) {
        aState.SkipWithError("cannot write the purchase file");
        return;
    }
    file.close();

    TfrmTransactionsOverview window;
    window.TransactionsFile = path;
    window.AuctionsFile = folder.filePath(QStringLiteral("auctions.dat"));
    window.Today = today;
    window.show();
    QApplication::processEvents();
    if (window.lvTransactions->model()->rowCount() != HistoryLines) {
        aState.SkipWithError("not every line was listed");
        return;
    }
    for (auto _ : aState) {
        if (fillLists)
            window.FormShow();
        else
            window.pnlSaveClick();
        QApplication::processEvents(); // the list lays out and paints its first page
    }
    aState.counters["rows"] = window.lvTransactions->model()->rowCount();
}
// 0: the select button, 1: opening, which also fills the species and vessel lists.
BENCHMARK(BM_HistoryLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_FramePurchase(benchmark::State& aState)
{
    TTransactionFrame frame;
    frame.AttachEngine(nullptr);
    frame.show();
    QApplication::processEvents();
    const QByteArray line = "3|T100001|417|125|30/06/2024 14:00:00|10|MARIA|SARDINHA|T2|E|INTEIRO|2000";
    for (auto _ : aState) {
        frame.Notify(NotifyCode::Purchase, line);
        QApplication::processEvents(); // the repaint of the list
    }
}
BENCHMARK(BM_FramePurchase)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
