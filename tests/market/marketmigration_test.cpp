// The step to version 3: texts that version 2 kept as the wire's Windows-1252 bytes become UTF-8
// text, readable and searchable by any SQLite tool, and the program reads them back as before.
#include "marketfixture.h"
#include "marketschema.h"

#include <QSqlError>

namespace {

// A version-2 file as version 2 wrote it: the old statements, and the sales and their totals bound
// as byte strings.
void WriteVersionTwoFile(const QString& aPath, const QList<TSaleRecord>& aSales)
{
    TRawConnection raw(aPath);
    for (const char* const* statements : {MarketSchema::VersionOneStatements, MarketSchema::VersionTwoStatements}) {
        for (const char* const* statement = statements; *statement; ++statement)
            raw.Exec(*statement);
    }
    raw.Exec("PRAGMA user_version = 2");
    QSqlQuery insert(raw.Database());
    ASSERT_TRUE(insert.prepare("INSERT INTO sale (time, day, auction, auction_short, clock, lot, check_id, vessel,"
                               " species, size, quality, presentation, boxes, weight, price, buyer, own, reference)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TSaleRecord& sale : aSales) {
        const QVariantList values = {
            sale.Time.toString("yyyy-MM-dd HH:mm:ss.zzz"), sale.Time.toString("yyyy-MM-dd"), sale.AuctionName,
            sale.AuctionShortName, sale.ClockNr, sale.LotNumber, sale.CheckID, sale.Vessel, sale.Species, sale.Size,
            sale.Quality, sale.Presentation, sale.Boxes, qlonglong{sale.WeightTenths}, sale.Price, sale.BuyerNr,
            sale.Own ? 1 : 0, sale.Reference,
        };
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    // Version 2 kept the totals and the halls beside the sales.
    raw.Exec("INSERT INTO day_group SELECT day, auction, species, size, quality, COUNT(*), SUM(boxes), SUM(weight),"
             " MIN(price), MAX(price), SUM(price * weight), SUM(price), SUM(own != 0),"
             " SUM(CASE WHEN own THEN boxes ELSE 0 END), SUM(CASE WHEN own THEN weight ELSE 0 END)"
             " FROM sale GROUP BY day, auction, species, size, quality");
    raw.Exec("INSERT OR IGNORE INTO auction (name) SELECT DISTINCT auction FROM sale");
}

QList<TSaleRecord> AccentedSales()
{
    return {
        MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "2", "E", 800, 100),
        MakeSale("2026-12-13 06:05", "Matosinhos", "Pescada", "2", "E", 1000, 300, 3, true),
        MakeSale("2026-12-13 06:10", "Peniche", "Carapau A\xe7ores", "1", "A", 450, 200),
        MakeSale("2026-12-13 06:20", "Peniche", "Carapau A\xe7ores", "1", "A", 470, 200),
        // Bytes of the 0x80 range that decode to characters far from their value (euro, dagger),
        // and an undefined one that keeps its C1 value.
        MakeSale("2026-12-13 06:30", "Set\xfa" "bal", "Raia \x80\x86\x81", "3", "B", 300, 50),
    };
}

TEST_F(TMarketFileTest, VersionTwoTextsBecomeUtf8TextWithTheirAccents)
{
    WriteVersionTwoFile(FilePath(), AccentedSales());
    TMarketStore store(FilePath());
    EXPECT_EQ(store.Open().MigratedFrom, 2);
    EXPECT_EQ(store.FileSchemaVersion(), 3);

    // What any SQLite tool sees: text, found by text, accents in UTF-8.
    TRawConnection raw(FilePath());
    const char* const textColumns[] = {"auction", "auction_short", "check_id", "vessel", "species", "size",
                                       "quality", "presentation", "buyer", "reference"};
    for (const char* column : textColumns)
        EXPECT_EQ(raw.Exec(QStringLiteral("SELECT COUNT(*) FROM sale WHERE typeof(%1) != 'text'").arg(column)).toInt(), 0)
            << column;
    EXPECT_EQ(raw.Exec("SELECT COUNT(*) FROM day_group WHERE typeof(species) != 'text' OR typeof(auction) != 'text'").toInt(), 0);
    EXPECT_EQ(raw.Exec("SELECT COUNT(*) FROM auction WHERE typeof(name) != 'text'").toInt(), 0);
    EXPECT_EQ(raw.Exec("SELECT COUNT(*) FROM sale WHERE species = 'Pescada'").toInt(), 2);
    EXPECT_EQ(raw.Exec(QString::fromUtf8("SELECT COUNT(*) FROM sale WHERE species = 'Carapau Açores'")).toInt(), 2);
    EXPECT_EQ(raw.Exec(QString::fromUtf8("SELECT sales FROM day_group WHERE auction = 'Setúbal'")).toInt(), 1);
    EXPECT_EQ(raw.Exec("SELECT species FROM sale WHERE auction LIKE 'Set%'").toString(),
              QString::fromUtf8("Raia €†\u0081"));

    // The program reads the same bytes it wrote, and the totals are those version 2 kept.
    const QList<TMarketGroup> groups = store.Groups(TMarketRange::Day(Today));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].Key, (TMarketKey{"Carapau A\xe7ores", "1", "A"}));
    EXPECT_EQ(groups[0].Sales, 2);
    EXPECT_EQ(groups[0].AveragePrice, 460);
    EXPECT_EQ(groups[1].Key, (TMarketKey{"Pescada", "2", "E"}));
    EXPECT_EQ(groups[1].OwnBoxes, 3);
    EXPECT_EQ(groups[2].Key, (TMarketKey{"Raia \x80\x86\x81", "3", "B"}));
    EXPECT_EQ(store.Auctions(), (QList<QByteArray>{"Matosinhos", "Peniche", "Set\xfa" "bal"}));
    EXPECT_EQ(store.GoingPrice(Today, "Peniche", {"Carapau A\xe7ores", "1", "A"}).LastPrice, 470);
    const QList<TMarketPoint> points = store.Prices(TMarketRange::Day(Today, "Set\xfa" "bal"), {"Raia \x80\x86\x81", "3", "B"});
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].Auction, QByteArray("Set\xfa" "bal"));

    // A new sale of a migrated group joins it, as text.
    store.Record({MakeSale("2026-12-13 07:00", "Peniche", "Carapau A\xe7ores", "1", "A", 500, 200)});
    EXPECT_EQ(store.GoingPrice(Today, "Peniche", {"Carapau A\xe7ores", "1", "A"}).Sales, 3);
    EXPECT_EQ(raw.Exec(QString::fromUtf8("SELECT sales FROM day_group WHERE species = 'Carapau Açores'")).toInt(), 3);
    EXPECT_EQ(raw.Exec("SELECT COUNT(*) FROM sale WHERE typeof(species) != 'text'").toInt(), 0);
}

TEST_F(TMarketFileTest, MigrationToTextRunsOnceAndLeavesNewerFilesAlone)
{
    WriteVersionTwoFile(FilePath(), AccentedSales());
    {
        TMarketStore store(FilePath());
        EXPECT_EQ(store.Open().MigratedFrom, 2);
    }
    TMarketStore store(FilePath());
    EXPECT_EQ(store.Open().MigratedFrom, 0);
    EXPECT_EQ(store.Groups(TMarketRange::Day(Today)).size(), 3);
    TRawConnection raw(FilePath());
    EXPECT_EQ(raw.Exec(QString::fromUtf8("SELECT COUNT(*) FROM sale WHERE species = 'Carapau Açores'")).toInt(), 2);
    // (A file of a version above this program's is refused unchanged: marketfaults_test.)
}

TEST_F(TMarketFileTest, FailedMigrationToTextLeavesTheVersionTwoFile)
{
    WriteVersionTwoFile(FilePath(), AccentedSales());
    {
        // A table in the way of the step's new one: the step fails half-way.
        TRawConnection raw(FilePath());
        raw.Exec("CREATE TABLE auction_text (x)");
    }
    {
        TMarketStore store(FilePath());
        EXPECT_THROW(store.Open(), EMarketError);
    }
    TRawConnection raw(FilePath());
    EXPECT_EQ(raw.Exec("PRAGMA user_version").toInt(), 2);
    EXPECT_EQ(raw.Exec("SELECT COUNT(*) FROM sale WHERE typeof(species) = 'blob'").toInt(), 5);
    EXPECT_EQ(raw.Exec("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sale_text'").toInt(), 0);
}

} // namespace
