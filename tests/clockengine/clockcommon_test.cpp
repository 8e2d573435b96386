/*
 * Checks the shared clock record and its helpers without an engine. Each text field of TClockInfo
 * is cut to its own width when assigned, and a fresh record starts zeroed. Login result codes 0 to
 * 7 convert and carry names while other codes give no value. The callback base object answers its
 * queries with false or leaves the caller's value as it was.
 */
#include "clockcommon.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockInfo, ShortTextsAreCutToTheirWidthWhenStored)
{
    // 300 characters fill even the widest field, LotCheckID at 300, so every cut is visible.
    const QByteArray longText(300, 'x');
    TClockInfo info;
    info.ClusterID = longText;
    info.ShortName = longText;
    info.AuctionName = longText;
    info.BuyerID = longText;
    info.Subnumbers = longText;
    info.Vessel = longText;
    info.Species = longText;
    info.Size = longText;
    info.Quality = longText;
    info.Presentation = longText;
    info.NextLots[3] = longText;
    info.LotCheckID = longText;

    // The references bind to the fields themselves, so the loop checks what was stored, not a copy
    // of the input.
    const std::pair<const QByteArray&, int> widths[] = {
        {info.ClusterID, 15}, {info.ShortName, 15}, {info.AuctionName, 50}, {info.BuyerID, 10},
        {info.Subnumbers, 200}, {info.Vessel, 50}, {info.Species, 50}, {info.Size, 5},
        {info.Quality, 5}, {info.Presentation, 25}, {info.NextLots[3], 100}, {info.LotCheckID, 300},
    };
    for (const auto& [text, width] : widths)
        EXPECT_EQ(text, longText.left(width));

    info.Size = "M";
    EXPECT_EQ(info.Size, QByteArray("M")); // shorter input is kept whole
}

TEST(ClockInfo, StartsEmpty)
{
    const TClockInfo info;
    EXPECT_EQ(info.ClockNr, 0);
    EXPECT_TRUE(info.AuctionName.IsEmpty());
    EXPECT_FALSE(info.Active);
    EXPECT_FALSE(info.BuyLocked);
    // Even the last row of the step table starts as (0, 0).
    EXPECT_EQ(info.StepTable[StepTableRows - 1].Threshold, 0);
    EXPECT_EQ(info.StepTable[StepTableRows - 1].Step, 0);
}

TEST(LoginResult, NamesEveryValueAndRefusesOthers)
{
    const char* const names[] = {"LoggedIn", "InvalidCluster", "InvalidPassword", "Blocked",
                                 "Failure", "InvalidApplicationType", "InvalidVersion", "AlreadyLoggedIn"};
    // Values 0 to 7 map in order to the names in the list.
    for (int value = 0; value < 8; ++value) {
        const std::optional<TLoginResult> result = ToLoginResult(value);
        ASSERT_TRUE(result.has_value()) << value;
        EXPECT_EQ(LoginResultName(*result), names[value]);
    }
    EXPECT_FALSE(ToLoginResult(8).has_value());
    EXPECT_FALSE(ToLoginResult(-1).has_value());
    EXPECT_FALSE(ToLoginResult(255).has_value());
}

TEST(CallbackInterfaceObject, UnimplementedOperationsAnswerNeutrally)
{
    TCallbackInterfaceObject engine;
    EXPECT_FALSE(engine.IsLoggedIn());
    EXPECT_FALSE(engine.IsClockShown(1));
    QString folder = "kept";
    // Gives no folder: the caller's text stays as it was.
    engine.GetDataFolder(folder);
    EXPECT_EQ(folder, "kept");
    QVariant value = 7;
    // Gives no setting: the caller's 7 stays.
    engine.GetSetting("LANGUAGE", value);
    EXPECT_EQ(value, QVariant(7));
}

} // namespace
