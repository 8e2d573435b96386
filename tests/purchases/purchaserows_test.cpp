// The texts of the purchase list, the purchase times, the CSV form and the history's filters,
// without any window.
#include "purchasehistory.h"
#include "purchasestestsupport.h"
#include "purchasefile.h"
#include "purchaserows.h"
#include "readableparamname.h"

#include <gtest/gtest.h>

namespace {

// Pairs an amount with the exact text FormatPurchaseAmount must give for it; PrintTo above names
// each instance by its amount.
struct TAmountCase
{
    // Some amounts are products such as 1.9 * 1.05, so the value arrives with the binary error of
    // real arithmetic, not as a clean literal.
    double Value;
    const char* Text;
};

// The case's name: the amount.
void PrintTo(const TAmountCase& c, std::ostream* os)
{
    *os << "amount " << c.Value;
}

class FormatPurchaseAmountTest : public testing::TestWithParam<TAmountCase>
{
};

// The comparison is byte for byte, so width, padding and rounding all count: 12.5 must come out as
// "  12.50", two spaces before five characters.
TEST_P(FormatPurchaseAmountTest, SevenCharactersTwoDecimalsDecimalHalvesUp)
{
    EXPECT_EQ(FormatPurchaseAmount(GetParam().Value).toStdString(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Amounts, FormatPurchaseAmountTest,
                         testing::Values(TAmountCase{12.5, "  12.50"}, TAmountCase{0.0, "   0.00"},
                                         // stored a hair below the half: printf would round down
                                         TAmountCase{1.005, "   1.01"}, TAmountCase{1.9 * 1.05, "   2.00"},
                                         TAmountCase{1.25 * 200.0, " 250.00"}, TAmountCase{-3.5, "  -3.50"},
                                         TAmountCase{-0.001, "   0.00"}, TAmountCase{1.2549, "   1.25"},
                                         TAmountCase{1234567.891, "1234567.89"}),
                         testsupport::ReadableParamName);

// PurchaseNumber takes only a dot as decimal point and allows outer spaces. A comma, letters, an
// empty text, "nan" and an overflowing "1e400" all come back as 0.0, with no separate failure
// flag.
TEST(PurchaseNumber, DecimalPointOnlyAndZeroForAnythingElse)
{
    const std::vector<std::pair<const char*, double>> cases = {
        {"125", 125.0}, {" 12.5 ", 12.5}, {"-40", -40.0}, {"1,5", 0.0}, {"abc", 0.0}, {"", 0.0}, {"nan", 0.0}, {"1e400", 0.0}};
    // The text follows a failure so the case that broke is named.
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(PurchaseNumber(QByteArrayView(text)), value) << text;
}

// Splits an engine line on '|' and checks the ten cells in PurchaseColumn order, the last four
// derived from the line's numbers.
TEST(MakePurchaseRow, DerivedValuesAndTextsInColumnOrder)
{
    // The vessel's bytes are in the file's single-byte character set; the expected row shows them
    // decoded as "SÃO JOÃO".
    const QByteArray line = "3|T77|417|105|30/06/2024 14:00:00|4|S\xC3O JO\xC3O|SARDINHA|T3|E|INTEIRO|19";
    // With 0 the clock number fills the first cell. The check below shows that 1, the history's
    // choice, puts the reference "T77" there instead.
    const TPurchaseRow frameRow = MakePurchaseRow(SplitPurchaseFields(line, '|'), 0);
    // Traced: weight 19 becomes 1.90 kg, price 105 becomes 1.05 per kg, and 1.90 × 1.05 = 1.995
    // rounds half up to 2.00, each in the seven-character amount form.
    const TPurchaseRow expected = {QStringLiteral("3"),       QStringLiteral("SÃO JOÃO"), QStringLiteral("SARDINHA"),
                                   QStringLiteral("T3"),      QStringLiteral("E"),        QStringLiteral("INTEIRO"),
                                   QStringLiteral("4"),       QStringLiteral("   1.90"),  QStringLiteral("   1.05"),
                                   QStringLiteral("   2.00")};
    EXPECT_EQ(frameRow, expected);
    // The history shows the reference first; a short line leaves the missing cells empty.
    EXPECT_EQ(MakePurchaseRow(SplitPurchaseFields(line, '|'), 1)[PurchaseColumn::Clock], QStringLiteral("T77"));
    // Four fields only: text cells past the end stay empty, while an amount cell with no usable
    // number shows 0.00 rather than nothing.
    const TPurchaseRow shortRow = MakePurchaseRow(SplitPurchaseFields("1|R|7|abc", '|'), 0);
    EXPECT_EQ(shortRow[PurchaseColumn::Vessel], QString());
    EXPECT_EQ(shortRow[PurchaseColumn::PricePerBox], QStringLiteral("   0.00"));
}

// For each text, the byte-level key reader must agree with ParsePurchaseTime, the engine's reader,
// both on whether the text is accepted and on the instant. The list mixes padded and unpadded
// fields, missing seconds or time, outer spaces, 29 February in a leap and a plain year,
// impossible days and times, another field order, an empty text and a two-digit year. This puts
// cases on both sides of each boundary without the test naming the side.
TEST(PurchaseTimeKey, ReadsEveryFormTheEngineReadsAndNothingElse)
{
    const std::vector<const char*> texts = {
        "05/03/2024 07:08:09", "5/3/2024 7:8:9", "05/03/2024 07:08", "05/03/2024",   " 05/03/2024 07:08:09 ",
        "31/12/2023 23:59:59", "29/02/2024 12:00:00", "29/02/2023 12:00:00", "31/04/2024 10:00:00",
        "05/03/2024 24:00:00", "05/03/2024 07:60:00", "2024-03-05 07:08:09", "",     "garbage", "05/03/24 07:08:09"};
    for (const char* text : texts) {
        const std::optional<QDateTime> engine = ParsePurchaseTime(QByteArray(text));
        const std::optional<qint64> key = PurchaseTimeKey(QByteArrayView(text));
        // ASSERT stops here, because the check below dereferences engine and needs it present
        // whenever key is.
        ASSERT_EQ(key.has_value(), engine.has_value()) << text;
        if (key) {
            // Comparing through the date-and-parts overload tests the key's agreement with the
            // engine without a hand-written number per text.
            EXPECT_EQ(*key, PurchaseTimeKey(engine->date(), engine->time().hour(), engine->time().minute(),
                                            engine->time().second()))
                << text;
        }
    }
    // One fixed value pins the layout: the digits yyyyMMddHHmmss, so 05/03/2024 07:08:09 is
    // 20240305070809. Keys order like the times they stand for.
    EXPECT_EQ(PurchaseTimeKey(QByteArrayView("05/03/2024 07:08:09")), 20240305070809);
}

// 0x80 and 0x9C map to € and œ. 0x81 has no Windows-1252 character and passes through as U+0081,
// so encoding the decoded text gives back the very same bytes.
TEST(Windows1252, TextsLeaveTheScreenInTheFilesCharacterSet)
{
    const QByteArray bytes = "ESP\xC9""CIE \x80 \x9C \x81";
    EXPECT_EQ(DecodeWindows1252(bytes), QString::fromUtf8("ESPÉCIE € œ \u0081"));
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(bytes)), bytes);
    // A character with no single-byte form becomes one '?' each, here two.
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("日本")), "??");
}

// Each cell is trimmed and followed by ';', the last one included. Each row ends in CR LF.
TEST(PurchaseExportText, TrimmedCellsEachFollowedBySemicolonLinesEndInCrLf)
{
    TPurchaseRows rows;
    rows.push_back({QStringLiteral("123"), QStringLiteral(" MARIA "), QStringLiteral("SARDINHA"), QStringLiteral("2"),
                    QStringLiteral("A"), QStringLiteral("INTEIRO"), QStringLiteral("10"), QStringLiteral(" 200.00"),
                    QStringLiteral("   1.25"), QStringLiteral(" 250.00")});
    // A row of empty cells still writes its ten separators.
    rows.push_back(TPurchaseRow{});
    EXPECT_EQ(PurchaseExportText(rows), "123;MARIA;SARDINHA;2;A;INTEIRO;10;200.00;1.25;250.00;\r\n;;;;;;;;;;\r\n");
    // No rows gives an empty text, not a lone line end.
    EXPECT_EQ(PurchaseExportText({}), "");
}

// The filters as the history applies them, on a file with two auctions, clocks outside 1..10,
// letter-case variants and damaged lines.
class PurchaseHistoryFilter : public testing::Test
{
protected:
    // Every fixture line but G carries this instant; G is five days later, so a range on noon
    // alone keeps A to D and drops G.
    const QDateTime Noon = QDateTime(QDate(2024, 6, 10), QTime(12, 0));
    // Line five has no real date and line six no clock number, so they are the two skipped lines,
    // the first being 5. The empty seventh line is not counted among them.
    QByteArray File = JoinLines({
        PurchaseFileLine(1, "A", Noon, "MARIA", "SARDINHA"),
        PurchaseFileLine(2, "B", Noon, "MARIA", "Sardinha"),
        PurchaseFileLine(2, "C", Noon, "AURORA", "CAVALA"),
        PurchaseFileLine(15, "D", Noon, "MARIA", "SARDINHA"),
        "1;E;77;125;99/99/2024 10:00:00;1;MARIA;SARDINHA;2;A;I;10", // no date
        "X;F;77;125;10/06/2024 10:00:00;1;MARIA;SARDINHA;2;A;I;10", // no clock number
        "",
        PurchaseFileLine(1, "G", Noon.addDays(5), "AURORA", "POLVO"),
    });

    // Only clocks 1 and 2 get an auction description, so clock 15 has none.
    TPurchaseFilter Filter() const
    {
        TPurchaseFilter filter;
        filter.AuctionDescriptions[1] = QStringLiteral("Peniche");
        filter.AuctionDescriptions[2] = QStringLiteral("Nazaré");
        return filter;
    }

    // History rows hold the reference in the Clock column, so this lists the references of the
    // kept rows in file order.
    static QStringList References(const TPurchaseHistory& aHistory)
    {
        QStringList references;
        for (const TPurchaseRow& row : aHistory.Rows)
            references.append(row[PurchaseColumn::Clock]);
        return references;
    }
};

// Each case starts from a fresh Filter() and sets only its own fields.
TEST_F(PurchaseHistoryFilter, EachFilterComparesExactly)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TPurchaseFilter&)> Set;
        QStringList References;
    };
    // "Nazaré" is clock 2's description, so only B and C pass. From and Til both equal the noon
    // key, and both ends are included, so A to D pass and G does not.
    const std::vector<TCase> cases = {
        {"none", [](TPurchaseFilter&) {}, {"A", "B", "C", "D", "G"}},
        {"species, letter case counts", [](TPurchaseFilter& f) { f.Species = QStringLiteral("SARDINHA"); }, {"A", "D"}},
        {"vessel", [](TPurchaseFilter& f) { f.Vessel = QStringLiteral("AURORA"); }, {"C", "G"}},
        // Clock 15 has no auction: it passes only without an auction filter.
        {"auction", [](TPurchaseFilter& f) { f.Auction = QStringLiteral("Nazaré"); }, {"B", "C"}},
        {"dates, both ends included",
         [this](TPurchaseFilter& f) {
             f.From = PurchaseTimeKey(Noon.date(), 12, 0, 0);
             f.Til = PurchaseTimeKey(Noon.date(), 12, 0, 0);
         },
         {"A", "B", "C", "D"}},
        {"all together",
         [](TPurchaseFilter& f) {
             f.Auction = QStringLiteral("Peniche");
             f.Vessel = QStringLiteral("AURORA");
             f.Species = QStringLiteral("POLVO");
         },
         {"G"}},
    };
    for (const TCase& c : cases) {
        TPurchaseFilter filter = Filter();
        c.Set(filter);
        // false leaves the choice lists ungathered, as the last check of the next test shows.
        const TPurchaseHistory history = LoadPurchaseHistory(File, filter, false);
        EXPECT_EQ(References(history), c.References) << c.Name;
        // The skipped count and first skipped line do not depend on the filter: damaged lines
        // count whatever the filter keeps.
        EXPECT_EQ(history.SkippedLines, 2) << c.Name;
        EXPECT_EQ(history.FirstSkippedLine, 5) << c.Name;
    }
}

// From = Til = 0 keeps no row, yet with true the species and vessel lists are gathered from every
// readable line, clock 15 included. They are sorted with duplicates removed, and "SARDINHA" and
// "Sardinha" stay two entries, the upper case first.
TEST_F(PurchaseHistoryFilter, ChoicesHoldEveryReadableLineSortedOnce)
{
    TPurchaseFilter filter = Filter();
    filter.From = filter.Til = 0; // nothing inside the range
    const TPurchaseHistory history = LoadPurchaseHistory(File, filter, true);
    EXPECT_TRUE(history.Rows.empty());
    EXPECT_EQ(history.Species, (QStringList{"CAVALA", "POLVO", "SARDINHA", "Sardinha"}));
    EXPECT_EQ(history.Vessels, (QStringList{"AURORA", "MARIA"}));
    EXPECT_TRUE(LoadPurchaseHistory(File, filter, false).Species.isEmpty());
}

// Each bad text replaces the price (field 3) or the weight (field 11) of a line set between two
// good ones. The reference becomes BAD so any leak shows, and the line must count as the single
// skipped line, at 2.
TEST_F(PurchaseHistoryFilter, APriceOrWeightThatIsNoNumberOfTheFileLeavesTheLineOut)
{
    const QByteArray good = "1;OK;77;125;10/06/2024 10:00:00;1;MARIA;SARDINHA;2;A;I;10";
    for (const QByteArray bad : {"1e308", "inf", "nan", "0x10", "1e3", "7 08"}) {
        for (const int field : {3, 11}) {
            QList<QByteArray> fields = good.split(';');
            fields[field] = bad;
            fields[1] = "BAD";
            const QByteArray text = JoinLines({good, fields.join(';'), good});
            const TPurchaseHistory history = LoadPurchaseHistory(text, Filter(), true);
            EXPECT_EQ(References(history), (QStringList{"OK", "OK"})) << bad.constData() << " in field " << field;
            EXPECT_EQ(history.SkippedLines, 1);
            EXPECT_EQ(history.FirstSkippedLine, 2);
        }
    }
}

// A last line with all its fields but no CR LF is listed. A cut last line is dropped and not
// counted as skipped either.
TEST_F(PurchaseHistoryFilter, AWholeLastLineWithoutLineEndIsListedACutOneIsNotCounted)
{
    const QByteArray good = "1;OK;77;125;10/06/2024 10:00:00;1;MARIA;SARDINHA;2;A;I;10";
    const TPurchaseHistory whole = LoadPurchaseHistory(good + "\r\n" + good, Filter(), false);
    EXPECT_EQ(References(whole), (QStringList{"OK", "OK"}));
    const TPurchaseHistory cut = LoadPurchaseHistory(good + "\r\n1;CUT;77;12", Filter(), false);
    EXPECT_EQ(References(cut), QStringList{"OK"});
    EXPECT_EQ(cut.SkippedLines, 0); // a cut write, set aside by the engine at the next buy
}

} // namespace
