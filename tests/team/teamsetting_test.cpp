// The team setting as libpq reads it: its forms accepted, a password refused without being
// repeated, and the text given to the driver.
#include "teamsetting.h"

#include "readableparamname.h"

#include <gtest/gtest.h>

namespace {

// One row of the table the parameterized test runs; Secret defaults to nullptr, so a row that
// omits it skips the two leak checks at the end of the test.
struct TSettingCase
{
    const char* Name;
    const char* Text;
    // Picks which branch checks Expected: accepted texts look for it in ConnectOptions(), refused
    // ones look for it in Error().
    bool Valid;
    // For a valid text: a pair the driver must be given. For an invalid one: words the error
    // must hold.
    const char* Expected;
    // Words that must appear nowhere: neither in the error nor in the text for the driver.
    const char* Secret = nullptr;
};

class TeamSettingParse : public testing::TestWithParam<TSettingCase>
{
};

TEST_P(TeamSettingParse, AcceptsLibpqFormsAndRefusesSecrets)
{
    const TSettingCase& c = GetParam();
    // Each case gets a fresh setting from the static Parse, so no state carries from one row to
    // the next.
    const TTeamSetting setting = TTeamSetting::Parse(c.Text);
    EXPECT_EQ(setting.IsValid(), c.Valid) << setting.Error().toStdString();
    if (c.Valid) {
        EXPECT_TRUE(setting.Error().isEmpty());
        // A substring check, not equality, because the driver text holds further pairs. For
        // example, "service=firm" must also gain connect_timeout=10, as a later row shows.
        EXPECT_TRUE(setting.ConnectOptions().contains(QLatin1String(c.Expected))) << setting.ConnectOptions().toStdString();
    } else {
        EXPECT_TRUE(setting.Error().contains(QLatin1String(c.Expected))) << setting.Error().toStdString();
        EXPECT_TRUE(setting.ConnectOptions().isEmpty())
            << "an invalid setting gives the driver nothing";
    }
    // The secret is looked for in Error() and Display(). ConnectOptions() is not searched here;
    // for refused rows the else branch has already required it to be empty.
    if (c.Secret) {
        EXPECT_FALSE(setting.Error().contains(QLatin1String(c.Secret))) << setting.Error().toStdString();
        EXPECT_FALSE(setting.Display().contains(QLatin1String(c.Secret)));
    }
}

// The password rows expect the error to point at ~/.pgpass. The broken rows must still keep the
// password out, even though the text could not be parsed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamSettingParse,
    testing::Values(
        TSettingCase{"Service", "service=firm", true, "service='firm'"},
        TSettingCase{"KeyValuePairs", "host=db.firm port=5433 dbname=firm user=desk1", true, "port='5433'"},
        TSettingCase{"SslModeIsKept", "host=db.firm dbname=firm sslmode=verify-full", true, "sslmode='verify-full'"},
        TSettingCase{"ConnectTimeoutAddedWhenMissing", "service=firm", true, "connect_timeout=10"},
        TSettingCase{"ConnectTimeoutOfTheSettingKept", "service=firm connect_timeout=3", true, "connect_timeout='3'"},
        TSettingCase{"QuotedValue", "host=db dbname='my firm'", true, "dbname='my firm'"},
        TSettingCase{"Address", "postgresql://desk1@db.firm:5433/firm?sslmode=require", true, "sslmode='require'"},
        TSettingCase{"PasswordKey", "host=db password=hunter2", false, "~/.pgpass", "hunter2"},
        TSettingCase{"PasswordInAddress", "postgresql://desk1:hunter2@db/firm", false, "~/.pgpass", "hunter2"},
        TSettingCase{"KeyPassPhrase", "host=db sslpassword=hunter2", false, "sslpassword", "hunter2"},
        TSettingCase{"BrokenTextWithPassword", "host=db password='hunter2", false, "cannot be read", "hunter2"},
        TSettingCase{"BrokenAddressWithUser", "postgresql://desk1:hunter2@db:%zz/firm", false, "cannot be read", "hunter2"},
        TSettingCase{"UnknownKey", "host=db colour=blue", false, "colour"},
        TSettingCase{"SemicolonTheDriverSplitsOn", "host=db dbname='a;b'", false, "';'"}),
    testsupport::ReadableParamName);

TEST(TeamSetting, AnEmptyTextMeansNoTeam)
{
    // Both the empty text and a text of only spaces count as no team: the setting is not valid,
    // yet it has no error to show.
    for (const char* text : {"", "   "}) {
        const TTeamSetting setting = TTeamSetting::Parse(text);
        EXPECT_TRUE(setting.IsEmpty());
        EXPECT_FALSE(setting.IsValid());
        EXPECT_TRUE(setting.Error().isEmpty());
    }
}

TEST(TeamSetting, LaterPairsWinAndValuesAreQuotedForTheDriver)
{
    // In the raw string the backslash reaches Parse. The second user pair replaces the first, and
    // \' is unescaped in Value() but escaped again in ConnectOptions().
    const TTeamSetting setting = TTeamSetting::Parse(R"(host=db user=first user=second dbname='it\'s')");
    ASSERT_TRUE(setting.IsValid());
    EXPECT_EQ(setting.Value("user"), "second");
    EXPECT_EQ(setting.Value("dbname"), "it's");
    EXPECT_TRUE(setting.ConnectOptions().contains(R"(dbname='it\'s')")) << setting.ConnectOptions().toStdString();
}

} // namespace
