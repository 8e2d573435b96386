// A helper for the kill test: records batches of 100 sales into the market file given as its
// argument until it is killed, printing the number of batches committed after each one.
#include "marketstore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TMarketStore store(QString::fromLocal8Bit(argv[1]));
    store.Open();
    QList<TSaleRecord> batch;
    for (int i = 0; i < 100; ++i) {
        TSaleRecord sale;
        sale.Time = QDateTime(QDate(2026, 12, 13), QTime(6, 0)).addSecs(i);
        sale.AuctionName = "Matosinhos";
        sale.Species = "Pescada";
        sale.Size = "1";
        sale.Quality = "E";
        sale.Price = 800 + i;
        sale.WeightTenths = 100;
        sale.Boxes = 1;
        batch.append(sale);
    }
    for (long batches = 1;; ++batches) {
        store.Record(batch);
        std::printf("%ld\n", batches);
        std::fflush(stdout);
    }
}
