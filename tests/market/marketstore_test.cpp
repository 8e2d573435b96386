// The market file: its schema and migration, and the answers it gives.
#include "marketfixture.h"
#include "marketschema.h"

#include <QFile>

namespace {

// Each test starts from a freshly created file holding the same morning, recorded in SetUp.
class TMarketStoreTest : public TMarketFileTest
{
protected:
    void SetUp() override
    {
        // The file must be opened, and here created with its schema, before Record can write to
        // it.
        mStore.Open();
        // One morning on two halls: hake in two sizes, an own purchase, a sale without weight,
        // and one sale the day before.
        mStore.Record({
            MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100, 2),
            MakeSale("2026-12-13 06:10", "Matosinhos", "Pescada", "1", "E", 1000, 300, 5, true),
            MakeSale("2026-12-13 06:20", "Matosinhos", "Pescada", "1", "E", 900, 0, 1),
            MakeSale("2026-12-13 06:30", "Matosinhos", "Pescada", "2", "A", 650, 200, 4),
            MakeSale("2026-12-13 06:40", "Peniche", "Pescada", "1", "E", 1200, 100, 2),
            MakeSale("2026-12-12 07:00", "Matosinhos", "Pescada", "1", "E", 500, 100, 2),
        });
    }

    // FilePath() is usable here because mFolder belongs to the base class and is therefore
    // constructed before this member.
    TMarketStore mStore{FilePath()};
};

TEST_F(TMarketStoreTest, NewFileHasTheCurrentSchemaInWriteAheadMode)
{
    EXPECT_EQ(mStore.FileSchemaVersion(), TMarketStore::SchemaVersion);
    TRawConnection raw(FilePath());
    // Read through a second connection, so this is the journal mode stored in the file, not a
    // setting of the store's own connection.
    EXPECT_EQ(raw.Exec("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(raw.Exec("SELECT sql FROM sqlite_master WHERE name = 'sale_day_key'").toString(),
              "CREATE INDEX sale_day_key ON sale(day, species, size, quality, auction, price, weight, boxes, own)");
    // The questions of the clock frame and of the window read by the day, never scanning a
    // table: the plan's last column says how each step reads.
    struct TQuestion
    {
        const char* Sql;
        const char* Reads;
    };
    // Only the plan of each statement is read, so the literal values in these statements never
    // need to match a row.
    const TQuestion questions[] = {
        {"SELECT COUNT(*), MAX(time), price FROM sale WHERE day = '2026-12-13' AND species = x'50'"
         " AND size = x'31' AND quality = x'45' AND auction = x'41'",
         "INDEX sale_day_key"},
        {"SELECT time, price FROM sale WHERE day BETWEEN '2026-12-01' AND '2026-12-13' AND species = x'50'"
         " AND size = x'31' AND quality = x'45'",
         "INDEX sale_day_key"},
        {"SELECT species, size, quality, SUM(price_weight), SUM(own_sales) FROM day_group"
         " WHERE day BETWEEN '2026-12-01' AND '2026-12-13' GROUP BY species, size, quality",
         "PRIMARY KEY"},
    };
    for (const TQuestion& question : questions) {
        QSqlQuery plan(raw.Database());
        ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + question.Sql));
        QStringList steps;
        while (plan.next())
            steps.append(plan.value(3).toString());
        const QString text = steps.join('\n');
        EXPECT_TRUE(text.contains(question.Reads)) << text.toStdString();
        // SQLite words any step that walks a whole table or index as SCAN, so only SEARCH steps
        // may appear.
        EXPECT_FALSE(text.contains("SCAN")) << text.toStdString();
    }
}

TEST_F(TMarketStoreTest, GroupsOneDayOnAllHallsWithWeightedAverages)
{
    // Pescada 1 E over all halls collects the three Matosinhos sales and the one from Peniche.
    // Boxes 2+5+1+2 = 10, weight 100+300+0+100 = 500 tenths, prices from 800 to 1200.
    const QList<TMarketGroup> groups = mStore.Groups(TMarketRange::Day(Today));
    ASSERT_EQ(groups.size(), 2);
    const TMarketGroup& hake1 = groups[0];
    EXPECT_EQ(hake1.Key, (TMarketKey{"Pescada", "1", "E"}));
    EXPECT_EQ(hake1.Sales, 4);
    EXPECT_EQ(hake1.Boxes, 10);
    EXPECT_EQ(hake1.WeightTenths, 500);
    EXPECT_EQ(hake1.LowestPrice, 800);
    EXPECT_EQ(hake1.HighestPrice, 1200);
    // (800*100 + 1000*300 + 1200*100) / 500; the sale without weight does not move it.
    EXPECT_EQ(hake1.AveragePrice, 1000);
    // The own figures come only from the 06:10 sale: 5 boxes and 300 tenths.
    EXPECT_EQ(hake1.OwnSales, 1);
    EXPECT_EQ(hake1.OwnBoxes, 5);
    EXPECT_EQ(hake1.OwnWeightTenths, 300);
    EXPECT_EQ(groups[1].Key, (TMarketKey{"Pescada", "2", "A"}));
    EXPECT_EQ(groups[1].AveragePrice, 650);
}

TEST_F(TMarketStoreTest, RangesSelectDaysAndHalls)
{
    struct TCase
    {
        const char* Name;
        TMarketRange Range;
        qint64 HakeOneSales; // sales of Pescada 1 E in the range
    };
    // Sales of Pescada 1 E per range: 3 at Matosinhos plus 1 at Peniche today, 1 yesterday, and
    // 3+1 over two days at Matosinhos.
    const TCase cases[] = {
        {"today, all halls", TMarketRange::Day(Today), 4},
        {"today, one hall", TMarketRange::Day(Today, "Matosinhos"), 3},
        {"yesterday", TMarketRange::Day(Today.addDays(-1)), 1},
        {"two days, one hall", {Today.addDays(-1), Today, "Matosinhos"}, 4},
        {"a hall without sales", TMarketRange::Day(Today, "Aveiro"), 0},
        {"tomorrow", TMarketRange::Day(Today.addDays(1)), 0},
    };
    for (const TCase& c : cases) {
        qint64 sales = 0;
        for (const TMarketGroup& group : mStore.Groups(c.Range)) {
            if (group.Key == TMarketKey{"Pescada", "1", "E"})
                sales = group.Sales;
        }
        EXPECT_EQ(sales, c.HakeOneSales) << c.Name;
        // Prices lists every sale, including the one without weight, so its count equals the
        // group's sale count.
        EXPECT_EQ(mStore.Prices(c.Range, {"Pescada", "1", "E"}).size(), c.HakeOneSales) << c.Name;
    }
    // Days add up: lowest, highest and the weighted average over both days of one hall.
    const QList<TMarketGroup> twoDays = mStore.Groups({Today.addDays(-1), Today, "Matosinhos"});
    ASSERT_FALSE(twoDays.isEmpty());
    // Over the two days at Matosinhos the prices are 800, 1000, 900 and 500, and the boxes are
    // 2+5+1+2.
    EXPECT_EQ(twoDays[0].LowestPrice, 500);
    EXPECT_EQ(twoDays[0].HighestPrice, 1000);
    EXPECT_EQ(twoDays[0].AveragePrice, 860); // (800*100 + 1000*300 + 500*100) / 500
    EXPECT_EQ(twoDays[0].Boxes, 10);
}

TEST_F(TMarketStoreTest, PricesComeInTimeOrderWithOwnPurchasesMarked)
{
    const QList<TMarketPoint> points = mStore.Prices(TMarketRange::Day(Today, "Matosinhos"), {"Pescada", "1", "E"});
    ASSERT_EQ(points.size(), 3);
    // Points come in time order, so the 06:00 sale comes first, followed by the 06:10 purchase
    // marked as own.
    EXPECT_EQ(points[0].Time, QDateTime(Today, QTime(6, 0)));
    EXPECT_EQ(points[0].Price, 800);
    EXPECT_EQ(points[1].Price, 1000);
    EXPECT_TRUE(points[1].Own);
    EXPECT_FALSE(points[0].Own);
    EXPECT_EQ(points[1].WeightTenths, 300);
    EXPECT_EQ(points[1].Boxes, 5);
    // The third point is the 06:20 sale, which has no weight but still appears.
    EXPECT_EQ(points[2].Auction, "Matosinhos");
}

TEST_F(TMarketStoreTest, GoingPriceIsTheDaysWeightedAverageAndLastPrice)
{
    const TGoingPrice going = mStore.GoingPrice(Today, "Matosinhos", {"Pescada", "1", "E"});
    EXPECT_EQ(going.Sales, 3);
    EXPECT_EQ(going.AveragePrice, 950); // (800*100 + 1000*300) / 400
    // The 06:20 sale has no weight: it leaves the average alone, but it is the latest sale, so it
    // sets the last price and time.
    EXPECT_EQ(going.LastPrice, 900);
    EXPECT_EQ(going.LastTime, QDateTime(Today, QTime(6, 20)));
    // Peniche sold no Pescada 2 A, so there is no going price for it.
    EXPECT_TRUE(mStore.GoingPrice(Today, "Peniche", {"Pescada", "2", "A"}).IsEmpty());

    // The whole day at once gives the same figures.
    const QList<TMarketStore::TDayPrice> day = mStore.DayPrices(Today);
    // There is one entry per hall and group for 2026-12-13: Matosinhos 1 E, Matosinhos 2 A and
    // Peniche 1 E. Yesterday's sale is not among them.
    EXPECT_EQ(day.size(), 3);
    for (const TMarketStore::TDayPrice& price : day) {
        const TGoingPrice single = mStore.GoingPrice(Today, price.Auction, price.Key);
        EXPECT_EQ(price.Price.AveragePrice, single.AveragePrice);
        EXPECT_EQ(price.Price.LastPrice, single.LastPrice);
    }
    // Halls come back in the order Matosinhos, Peniche.
    EXPECT_EQ(mStore.Auctions(), (QList<QByteArray>{"Matosinhos", "Peniche"}));
}

TEST_F(TMarketStoreTest, CleanUpRemovesOnlyDaysBeforeTheOldestKept)
{
    mStore.Record({MakeSale("2026-12-11 07:00", "Aveiro", "Raia", "1", "E", 500, 100)});
    // Keeping from 2026-12-11 removes nothing, since no sale is older than the Aveiro one on that
    // day.
    EXPECT_EQ(mStore.CleanUp(Today.addDays(-2)), 0);
    EXPECT_EQ(mStore.Auctions(), (QList<QByteArray>{"Aveiro", "Matosinhos", "Peniche"}));
    // Keeping from today removes the 2026-12-12 Matosinhos sale and the 2026-12-11 Aveiro sale.
    EXPECT_EQ(mStore.CleanUp(Today), 2);
    EXPECT_TRUE(mStore.Groups(TMarketRange::Day(Today.addDays(-1))).isEmpty());
    EXPECT_EQ(mStore.Groups(TMarketRange::Day(Today)).size(), 2);
    // A hall whose sales are all gone is no longer offered.
    EXPECT_EQ(mStore.Auctions(), (QList<QByteArray>{"Matosinhos", "Peniche"}));
}

TEST(TGoingPriceTest, AddsSalesAsTheyCome)
{
    struct TStep
    {
        int Price;
        qint64 WeightTenths;
        int Minute;
        int Average; // after this sale
        int Last;
    };
    const TStep steps[] = {
        {900, 0, 10, 900, 900},     // no weight yet: the plain mean
        {1000, 100, 20, 1000, 1000}, // from the first weight on, weighted
        {700, 300, 30, 775, 700},   // (1000*100 + 700*300) / 400
        {2000, 100, 5, 1020, 700},  // late report of an earlier sale: not the last price
    };
    // A default-constructed going price has no sales. Each Add below is checked against the
    // average and last price it should leave.
    TGoingPrice going;
    for (const TStep& step : steps) {
        // The last price follows the latest sale time, not the latest call. The 06:05 sale added
        // last therefore leaves 700 as the last price, while the average becomes (1000*100 +
        // 700*300 + 2000*100) / 500 = 1020.
        going.Add(QDateTime(Today, QTime(6, step.Minute)), step.Price, step.WeightTenths);
        EXPECT_EQ(going.AveragePrice, step.Average) << step.Price;
        EXPECT_EQ(going.LastPrice, step.Last) << step.Price;
    }
    EXPECT_EQ(going.Sales, 4);
}

TEST_F(TMarketFileTest, ServerTextReachesTheFileOnlyAsValues)
{
    TMarketStore store(FilePath());
    store.Open();
    // Quotes and SQL words in the texts must be stored as they stand. The table survives, and the
    // texts come back unchanged as a key and an auction name.
    TSaleRecord hostile = MakeSale("2026-12-13 06:00", "Hall'); DROP TABLE sale;--", "Pesc\"ada", "1' OR '1'='1", "\xe9", 500, 10);
    TSaleRecord empty;
    empty.Time = QDateTime(Today, QTime(7, 0));
    empty.Price = 300; // a sale whose lot data never arrived
    TSaleRecord noPrice = MakeSale("2026-12-13 06:00", "Hall", "Pescada", "1", "E", 0, 10);
    TSaleRecord noTime = MakeSale("not a time", "Hall", "Pescada", "1", "E", 500, 10);
    TSaleRecord negative = MakeSale("2026-12-13 06:00", "Hall", "Pescada", "1", "E", 500, -10, -3);
    // Of five sales, three are kept. The one with a zero price and the one whose time does not
    // parse are left out, while the empty sale and the negative one go on file.
    EXPECT_EQ(store.Record({hostile, empty, noPrice, noTime, negative}), 3);

    const QList<TMarketGroup> groups = store.Groups(TMarketRange::Day(Today));
    ASSERT_EQ(groups.size(), 3);
    // The empty sale forms its own group with empty texts, which sorts first.
    EXPECT_EQ(groups[0].Key, (TMarketKey{"", "", ""}));
    EXPECT_EQ(groups[0].AveragePrice, 300);
    EXPECT_EQ(groups[1].Key, (TMarketKey{"Pesc\"ada", "1' OR '1'='1", "\xe9"}));
    // The negative sale is kept, but its boxes and weight read back as zero.
    EXPECT_EQ(groups[2].Boxes, 0);
    EXPECT_EQ(groups[2].WeightTenths, 0);
    EXPECT_EQ(store.Auctions(), (QList<QByteArray>{"", "Hall", "Hall'); DROP TABLE sale;--"}));
}

TEST_F(TMarketFileTest, VersionOneFileIsMigratedWithItsSales)
{
    {
        // The file as the first version wrote it: no day column, an index on the time.
        TRawConnection raw(FilePath());
        // The version-one statements form a list ended by a null pointer.
        for (const char* const* statement = MarketSchema::VersionOneStatements; *statement; ++statement)
            raw.Exec(*statement);
        raw.Exec("PRAGMA user_version = 1");
        QSqlQuery insert(raw.Database());
        ASSERT_TRUE(insert.prepare("INSERT INTO sale (time, auction, species, size, quality, boxes, weight, price, own)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Two sales of weight 100 and 300 tenths at 800 and 1000 give the 950 average checked
        // after migration. The second sale is own.
        const QVariantList rows[] = {
            {"2026-12-13 06:00:00.000", QByteArray("Matosinhos"), QByteArray("Pescada"), QByteArray("1"), QByteArray("E"), 2, 100, 800, 0},
            {"2026-12-13 06:05:00.000", QByteArray("Matosinhos"), QByteArray("Pescada"), QByteArray("1"), QByteArray("E"), 3, 300, 1000, 1},
        };
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                insert.bindValue(i, row[i]);
            ASSERT_TRUE(insert.exec());
        }
    }
    TMarketStore store(FilePath());
    const TMarketStore::TOpenResult result = store.Open();
    EXPECT_EQ(result.MigratedFrom, 1);
    // The file existed already, so it was migrated, not created.
    EXPECT_FALSE(result.Created);
    EXPECT_EQ(store.FileSchemaVersion(), TMarketStore::SchemaVersion);
    const TGoingPrice going = store.GoingPrice(Today, "Matosinhos", {"Pescada", "1", "E"});
    EXPECT_EQ(going.Sales, 2);
    EXPECT_EQ(going.AveragePrice, 950);
    EXPECT_EQ(store.Auctions(), QList<QByteArray>{"Matosinhos"});
    const QList<TMarketGroup> groups = store.Groups(TMarketRange::Day(Today));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Sales, 2);
    EXPECT_EQ(groups[0].AveragePrice, 950);
    EXPECT_EQ(groups[0].LowestPrice, 800);
    EXPECT_EQ(groups[0].OwnBoxes, 3);
    EXPECT_EQ(groups[0].OwnWeightTenths, 300);
    // A sale recorded after migration joins the migrated group and becomes its last price.
    store.Record({MakeSale("2026-12-13 07:00", "Matosinhos", "Pescada", "1", "E", 1150, 100)});
    EXPECT_EQ(store.GoingPrice(Today, "Matosinhos", {"Pescada", "1", "E"}).LastPrice, 1150);

    // Opened again, nothing more to migrate.
    store.Close();
    // The file is already at the current version, so opening it again migrates nothing.
    EXPECT_EQ(store.Open().MigratedFrom, 0);
}

TEST(TMarketSettingsTest, KeepDaysComeFromTheSettingsFile)
{
    struct TCase
    {
        const char* Text;
        int Days;
    };
    // The section and key match regardless of case and of spaces around the equals sign. A zero,
    // negative or non-numeric value falls back to the default.
    const TCase cases[] = {
        {"", DefaultMarketKeepDays},
        {"[SETTINGS]\r\nMARKETDAYS=30\r\n", 30},
        {"[settings]\r\nmarketdays = 90\r\n", 90},
        {"[SETTINGS]\r\nMARKETDAYS=0\r\n", DefaultMarketKeepDays},
        {"[SETTINGS]\r\nMARKETDAYS=-5\r\n", DefaultMarketKeepDays},
        {"[SETTINGS]\r\nMARKETDAYS=many\r\n", DefaultMarketKeepDays},
    };
    QTemporaryDir folder;
    for (const TCase& c : cases) {
        QFile file(folder.filePath("farbid.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.Text);
        file.close();
        EXPECT_EQ(ReadMarketKeepDays(file.fileName()), c.Days) << c.Text;
    }
    // A settings file that does not exist also gives the default.
    EXPECT_EQ(ReadMarketKeepDays(folder.filePath("missing.ini")), DefaultMarketKeepDays);
}

} // namespace
