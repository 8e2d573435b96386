/*
 * Tests TAuctionList, which reads "number=code=description" lines into the entries numbered 1 to
 * 10. Surrounding spaces, tabs and line ends are trimmed, and a fourth part is dropped. A line
 * with a bad number is skipped and listed with its 1-based line number, while lines after the
 * tenth are ignored without being listed. Asking for a number outside the range gives an empty
 * text, and a missing file gives an empty list.
 */
#include "auctionlist.h"
#include "readableparamname.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lines eleven and twelve reuse numbers 3 and 4. The expected codes show they overwrite nothing,
// and they are not even listed as skipped.
TEST(AuctionList, ReadsOnlyTheFirstTenLines)
{
    QByteArray text;
    for (int n = 1; n <= 10; ++n)
        text += QByteArray::number(n) + "=CODE" + QByteArray::number(n) + "=Hall " + QByteArray::number(n) + "\r\n";
    text += "3=LATE3=Late hall\r\n4=LATE4=Late hall\r\n";

    const TAuctionList list = TAuctionList::Parse(text);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(list.Code(n), "CODE" + QByteArray::number(n));
        EXPECT_EQ(list.Description(n), "Hall " + QByteArray::number(n));
    }
    EXPECT_TRUE(list.SkippedLines().isEmpty());
}

struct TLineCase
{
    const char* Line;
    int EntryNr;         // 0: the line is skipped
    const char* Code;
    const char* Description;
};

// The case's name: the line.
void PrintTo(const TLineCase& c, std::ostream* os)
{
    *os << "line " << c.Line;
}

class AuctionListLine : public testing::TestWithParam<TLineCase>
{
};

TEST_P(AuctionListLine, IsStoredUnderItsEntryNumberOrSkipped)
{
    const TLineCase& c = GetParam();
    const TAuctionList list = TAuctionList::Parse(c.Line);
    if (c.EntryNr == 0) {
        ASSERT_EQ(list.SkippedLines().size(), 1);
        EXPECT_EQ(list.SkippedLines()[0].LineNumber, 1);
        for (int n = 1; n <= AuctionEntryCount; ++n)
            EXPECT_TRUE(list.Code(n).isEmpty()) << n;
        return;
    }
    EXPECT_TRUE(list.SkippedLines().isEmpty());
    EXPECT_EQ(list.Code(c.EntryNr), c.Code);
    EXPECT_EQ(list.Description(c.EntryNr), c.Description);
}

// Non-numeric, 0, 11, negative and empty numbers and a bare line end are all skipped. "10==" is
// kept with an empty code and an empty description. ReadableParamName builds the test names from
// the cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuctionListLine,
    testing::Values(TLineCase{"1=PN=Peniche", 1, "PN", "Peniche"},
                    TLineCase{" 3 =  MT \t= Matosinhos hall \r\n", 3, "MT", "Matosinhos hall"},
                    TLineCase{"4=SE=Sesimbra=extra", 4, "SE", "Sesimbra"},
                    TLineCase{"5=NZ", 5, "NZ", ""},
                    TLineCase{"10==", 10, "", ""},
                    TLineCase{"x=AB=Hall", 0, "", ""},
                    TLineCase{"0=AB=Hall", 0, "", ""},
                    TLineCase{"11=AB=Hall", 0, "", ""},
                    TLineCase{"-1=AB=Hall", 0, "", ""},
                    TLineCase{"=AB=Hall", 0, "", ""},
                    TLineCase{"\r\n", 0, "", ""}), testsupport::ReadableParamName);

TEST(AuctionList, BadLinesDoNotCostTheGoodOnes)
{
    const TAuctionList list = TAuctionList::Parse("1=A=a\ngarbage\n12=B=b\n2=C=c\n");
    EXPECT_EQ(list.Code(1), "A");
    EXPECT_EQ(list.Code(2), "C");
    ASSERT_EQ(list.SkippedLines().size(), 2);
    EXPECT_EQ(list.SkippedLines()[0].LineNumber, 2);
    EXPECT_EQ(list.SkippedLines()[1].LineNumber, 3);
    // Numbers outside 1 to 10 give an empty code rather than an error.
    EXPECT_EQ(list.Code(0), "");
    EXPECT_EQ(list.Code(11), "");
}

TEST(AuctionList, AMissingFileGivesEmptyEntries)
{
    QTemporaryDir folder;
    const TAuctionList missing = TAuctionList::ReadFile(folder.filePath("auctions.dat"));
    EXPECT_EQ(missing.Code(1), "");

    QFile file(folder.filePath("auctions.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The non-ASCII byte in the description comes back unchanged.
    file.write("2=PV=P\xF3voa\r\n");
    file.close();
    EXPECT_EQ(TAuctionList::ReadFile(file.fileName()).Description(2), "P\xF3voa");
}

} // namespace
