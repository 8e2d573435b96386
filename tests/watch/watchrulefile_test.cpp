/*
 * Tests reading and writing a login's watch rules as a plain-text ini file at
 * TRANSACTIONS/<login>/watch.ini under a data folder. Saving numbers the rules and writes each
 * amount as an order too. Loading gives either the rules or a problem whose kind, section, value
 * and count say what was wrong. A file that cannot be used is renamed beside itself with an
 * .unreadable suffix and read as no rules. It is not reported again, because the next load finds
 * no file. Login IDs that cannot be one folder name throw EInvalidLoginID, and prices are parsed
 * and printed as hundredths.
 */
#include "watchrulefile.h"

#include "purchasefile.h"
#include "readableparamname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TWatchRule FullRule()
{
    TWatchRule rule;
    rule.Name = QString::fromUtf8("Pescada para a peixaria São João");
    rule.Species = "Pescada";
    rule.Size = "T2";
    rule.Quality = "A, E";
    rule.Presentation = "any";
    // An "any" condition and an empty one must both survive the round trip unchanged.
    rule.Vessel = "";
    rule.Auction = "Lota de Peniche";
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 10};
    rule.SubBuyer = 4121;
    rule.AutoBuy = true;
    // Inactive with AutoBuy on, so that both switches are shown to be saved as set rather than
    // defaulted.
    rule.Active = false;
    return rule;
}

class WatchRuleFile : public testing::Test
{
protected:
    QString DataFolder() const { return mFolder.path() + '/'; }
    void WriteRaw(const TWatchRuleFile& aFile, const QByteArray& aText)
    {
        // Creates the login folder, so the raw text lands exactly where Load looks.
        QDir().mkpath(QFileInfo(aFile.FilePath()).path());
        QFile raw(aFile.FilePath());
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write(aText);
    }

    QTemporaryDir mFolder;
};

TEST_F(WatchRuleFile, RulesReadBackAsWritten)
{
    TWatchRule whole;
    whole.Name = "whole lot";
    whole.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
    // A full rule, a whole-lot rule and a default rule together cover every kind of amount and
    // both switch defaults.
    const QList<TWatchRule> rules{FullRule(), whole, TWatchRule{}};
    TWatchRuleFile file(DataFolder(), "DEMO");
    file.Save(rules);
    EXPECT_TRUE(file.FilePath().endsWith("TRANSACTIONS/DEMO/watch.ini"));

    const TWatchLoadResult loaded = TWatchRuleFile(DataFolder(), "DEMO").Load();
    EXPECT_TRUE(loaded.Problem.isEmpty());
    ASSERT_EQ(loaded.Rules.size(), 3);
    TWatchRule expected = FullRule();
    expected.Id = 1;                          // numbered when first written
    expected.Order = EffectiveOrder(expected); // its amount written as the order it reads as
    EXPECT_EQ(loaded.Rules[0], expected);
    // A whole-lot amount goes out on the wire as -1.
    EXPECT_EQ(loaded.Rules[1].Amount->WireAmount(), -1);
    // A default rule reads back with AutoBuy off and Active on.
    EXPECT_FALSE(loaded.Rules[2].AutoBuy);
    EXPECT_TRUE(loaded.Rules[2].Active);
}

TEST_F(WatchRuleFile, TheFileIsPlainReadableText)
{
    TWatchRuleFile file(DataFolder(), "DEMO");
    file.Save({FullRule()});
    QFile raw(file.FilePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    // The limit is written as a decimal price. An amount of 10 boxes appears both as PerLot and as
    // an order of BOXES with a total of 10.
    EXPECT_TRUE(text.contains("Limit=4.20"));
    EXPECT_TRUE(text.contains("PerLot=10"));
    EXPECT_TRUE(text.contains("Order=BOXES"));
    EXPECT_TRUE(text.contains("Total=10"));
    EXPECT_TRUE(text.contains("Name=Pescada para a peixaria S\xE3o Jo\xE3o")); // Windows-1252
}

TEST_F(WatchRuleFile, MissingFileIsNoRulesAndNoProblem)
{
    const TWatchLoadResult loaded = TWatchRuleFile(DataFolder(), "NEW").Load();
    EXPECT_TRUE(loaded.Rules.isEmpty());
    EXPECT_TRUE(loaded.Problem.isEmpty());
}

TEST_F(WatchRuleFile, LoginIdentityThatCannotNameAFolderIsRefused)
{
    // An empty name, a parent-folder name and either slash could not name the login's own folder,
    // so construction throws.
    for (const QByteArray& login : {QByteArray(""), QByteArray(".."), QByteArray("A/B"), QByteArray("A\\B")})
        EXPECT_THROW(TWatchRuleFile(DataFolder(), login), EInvalidLoginID) << login.constData();
}

struct BadFileCase
{
    const char* What;
    QByteArray Text;
};

class UnusableRuleFile : public WatchRuleFile, public testing::WithParamInterface<BadFileCase>
{};

TEST_P(UnusableRuleFile, IsMovedAsideReadAsEmptyAndReportedOnce)
{
    TWatchRuleFile file(DataFolder(), "DEMO");
    WriteRaw(file, GetParam().Text);

    const TWatchLoadResult first = file.Load();
    EXPECT_TRUE(first.Rules.isEmpty());
    EXPECT_FALSE(first.Problem.isEmpty());
    // The damaged file is renamed, not deleted, and its bytes stay intact under the .unreadable
    // name.
    EXPECT_EQ(first.MovedTo, file.FilePath() + ".unreadable");
    EXPECT_FALSE(QFile::exists(file.FilePath()));
    QFile aside(first.MovedTo);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), GetParam().Text);

    const TWatchLoadResult second = file.Load();
    // The second load finds no file, which means no rules and no problem. That keeps the report to
    // one.
    EXPECT_TRUE(second.Problem.isEmpty());
    // Saving afterwards starts a new file; the kept one stays as it was.
    file.Save({FullRule()});
    // A fresh file reads back normally, so the kept-aside file does not block later saves.
    EXPECT_EQ(TWatchRuleFile(DataFolder(), "DEMO").Load().Rules.size(), 1);
    EXPECT_TRUE(QFile::exists(first.MovedTo));
}

INSTANTIATE_TEST_SUITE_P(Damage, UnusableRuleFile, testing::Values(
    BadFileCase{"no head", "[RULE1]\nName=x\n"},
    BadFileCase{"count no number", "[WATCH]\nRules=two\n"},
    BadFileCase{"count too large", "[WATCH]\nRules=99999\n"},
    BadFileCase{"rule section missing", "[WATCH]\nRules=2\n[RULE1]\nName=a\n"},
    BadFileCase{"limit no price", "[WATCH]\nRules=1\n[RULE1]\nName=a\nLimit=4.2.0\n"},
    BadFileCase{"amount nonsense", "[WATCH]\nRules=1\n[RULE1]\nName=a\nAmount=-3\n"},
    BadFileCase{"switch nonsense", "[WATCH]\nRules=1\n[RULE1]\nName=a\nAutoBuy=yes\n"},
    BadFileCase{"binary", QByteArray("[WATCH]\nRules=0\n\0\0", 17)}),
                         testsupport::ReadableParamName);

TEST(ParseWatchRules, SaysWhichProblemWithItsValuesAndTheCountOverTheLimitAsSuch)
{
    using K = TWatchProblem::TKind;
    struct TCase
    {
        QByteArray Text;
        K Kind;
        QString Section;
        QString Value;
        int Count;
        QString English;
    };
    // Each case gives the problem kind, its section, the offending value and a count, plus the
    // English sentence built from them. For too many rules, the value holds the limit 1000 and the
    // count holds the file's own number.
    const TCase cases[] = {
        {"[WATCH]\nRules=10000\n", K::TooManyRules, "", "1000", 10000,
         "[WATCH] Rules=10000: the file holds 10000 rules; at most 1000 are read"},
        {"[WATCH]\nRules=1001\n", K::TooManyRules, "", "1000", 1001,
         "[WATCH] Rules=1001: the file holds 1001 rules; at most 1000 are read"},
        {"[WATCH]\nRules=two\n", K::NoCount, "", "", 0, "[WATCH] Rules= is missing or no count"},
        {"[RULE1]\nName=x\n", K::NoCount, "", "", 0, "[WATCH] Rules= is missing or no count"},
        {"[WATCH]\nRules=-1\n", K::NoCount, "", "", 0, "[WATCH] Rules= is missing or no count"},
        {"[WATCH]\nRules=2\n[RULE1]\nName=a\n", K::MissingRule, "RULE2", "", 0, "[RULE2] is missing"},
        {"[WATCH]\nRules=1\n[RULE1]\nName=a\nLimit=4.2.0\n", K::LimitNoPrice, "RULE1", "4.2.0", 0,
         "[RULE1] Limit=4.2.0 is no price"},
        {"[WATCH]\nRules=1\n[RULE1]\nName=a\nAmount=-3\n", K::AmountNoBoxes, "RULE1", "", 0,
         "[RULE1] Amount= is neither boxes nor ALL"},
        {"[WATCH]\nRules=1\n[RULE1]\nName=a\nSubBuyer=x\n", K::SubBuyerNoNumber, "RULE1", "", 0,
         "[RULE1] SubBuyer= is no number"},
        {"[WATCH]\nRules=1\n[RULE1]\nName=a\nActive=2\n", K::SwitchNotZeroOne, "RULE1", "", 0,
         "[RULE1] AutoBuy= and Active= must be 0 or 1"},
        {QByteArray("[WATCH]\nRules=0\n\0", 18), K::BinaryData, "", "", 0, "the file holds binary data"},
    };
    for (const TCase& c : cases) {
        TWatchProblem problem;
        // Every case fails to parse and fills in the problem.
        EXPECT_FALSE(ParseWatchRules(c.Text, problem).has_value()) << c.Text.constData();
        EXPECT_EQ(problem.Kind, c.Kind) << c.Text.constData();
        EXPECT_EQ(problem.Section, c.Section) << c.Text.constData();
        EXPECT_EQ(problem.Value, c.Value) << c.Text.constData();
        EXPECT_EQ(problem.Count, c.Count) << c.Text.constData();
        EXPECT_EQ(problem.English(), c.English) << c.Text.constData();
    }
    // 1000 is within the limit: what is missing then is the first rule's section.
    TWatchProblem atLimit;
    EXPECT_FALSE(ParseWatchRules("[WATCH]\nRules=1000\n", atLimit).has_value());
    EXPECT_EQ(atLimit.Kind, K::MissingRule);
}

TEST_F(WatchRuleFile, AFileOverTheLimitIsKeptAsideWithTheRightReason)
{
    TWatchRuleFile file(DataFolder(), "DEMO");
    // CRLF line ends are read like plain newlines, so the count is still found and judged.
    WriteRaw(file, "[WATCH]\r\nRules=10000\r\n");
    const TWatchLoadResult loaded = file.Load();
    EXPECT_TRUE(loaded.Rules.isEmpty());
    EXPECT_EQ(loaded.Reason.Kind, TWatchProblem::TKind::TooManyRules);
    EXPECT_EQ(loaded.Reason.Count, 10000);
    EXPECT_EQ(loaded.Problem, "[WATCH] Rules=10000: the file holds 10000 rules; at most 1000 are read");
    EXPECT_EQ(loaded.MovedTo, file.FilePath() + ".unreadable");
}

TEST_F(WatchRuleFile, ASecondUnusableFileIsKeptBesideTheFirst)
{
    TWatchRuleFile file(DataFolder(), "DEMO");
    WriteRaw(file, "garbage 1");
    const QString firstAside = file.Load().MovedTo;
    WriteRaw(file, "garbage 2");
    const QString secondAside = file.Load().MovedTo;
    // The second rename picks a new name, so the first kept file is not overwritten.
    EXPECT_NE(firstAside, secondAside);
    EXPECT_TRUE(QFile::exists(firstAside));
    EXPECT_TRUE(QFile::exists(secondAside));
}

struct PriceCase
{
    QString Text;
    std::optional<std::int32_t> Hundredths;
};

TEST(PriceText, ParsesWhatTheBuyerTypesAndRefusesTheRest)
{
    // A comma is accepted as the decimal mark, with at most two decimals. 21474836.47 is the
    // largest price, since 2147483647 hundredths fills a signed 32-bit int, and one hundredth more
    // is refused. Signs, exponents, a leading point, empty text and digits from another script are
    // refused.
    const PriceCase cases[] = {
        {"4.20", 420}, {"4,2", 420}, {" 4 ", 400}, {"0.05", 5}, {"0", 0}, {"21474836.47", 2147483647},
        {"21474836.48", std::nullopt}, {"4.205", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
        {"4.2.0", std::nullopt}, {".5", std::nullopt}, {"1e3", std::nullopt}, {"٤", std::nullopt}};
    for (const PriceCase& c : cases)
        EXPECT_EQ(ParsePriceText(c.Text), c.Hundredths) << c.Text.toStdString();
    // PriceText prints two decimals, with a leading zero below one.
    EXPECT_EQ(PriceText(420), "4.20");
    EXPECT_EQ(PriceText(5), "0.05");
}

} // namespace
