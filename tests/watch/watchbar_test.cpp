/*
 * Exercises the auto-buy strip over a rule store loaded into a temporary folder. The arming button
 * stays disabled until the store holds an armable rule. Arming asks a consent question through a
 * replaceable asker, and the strip's label text and "look" property follow the arming state. The
 * fixture chooses the answer and counts the questions. It clears remembered consent before and
 * after each test, so one test's yes never carries into the next.
 */
#include "autobuyarming.h"
#include "autobuybar.h"
#include "autobuyconsent.h"
#include "watchrulestore.h"

#include "clockcommon.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TWatchRule AutoRule()
{
    TWatchRule rule;
    rule.Name = "pescada";
    rule.Species = "Pescada";
    rule.LimitPrice = 420;
    // A default amount together with the limit and AutoBuy makes this rule armable.
    rule.Amount = TWatchAmount{};
    rule.AutoBuy = true;
    return rule;
}

class AutoBuyBar : public testing::Test
{
protected:
    AutoBuyBar()
    {
        AutoBuyConsent::ForgetForTests();
        AutoBuyConsent::SetAsker([this](QWidget*, const QString&) {
            ++mAsked;
            return mAnswer;
        });
        mStore.Load(mFolder.path() + '/', "DEMO");
    }
    ~AutoBuyBar() override
    {
        AutoBuyConsent::SetAsker({});
        AutoBuyConsent::ForgetForTests();
    }

    QTemporaryDir mFolder;
    TWatchRuleStore mStore;
    TAutoBuyArming mArming;
    // Declared after mArming and mStore, which it takes by reference, so both exist when the bar
    // is built.
    TAutoBuyBar mBar{mArming, mStore, LanguageIndex::English};
    bool mAnswer = true;
    int mAsked = 0;
};

TEST_F(AutoBuyBar, StartsDisarmedAndCannotArmWithoutAutoBuyRules)
{
    EXPECT_FALSE(mArming.IsArmed());
    EXPECT_FALSE(mBar.btnArm->isEnabled());
    mBar.ButtonClick();
    EXPECT_FALSE(mArming.IsArmed());
    EXPECT_EQ(mAsked, 0);
}

TEST_F(AutoBuyBar, ArmsOnlyWithConsentAndDisarmsAtOnce)
{
    TWatchRule off = AutoRule();
    off.Active = false;
    mStore.Replace({AutoRule(), off});
    // The inactive copy is not counted as armable.
    EXPECT_EQ(mBar.ArmableRules(), 1);
    EXPECT_TRUE(mBar.lblState->text().contains("disarmed"));

    mAnswer = false;
    // Refusing leaves the strip disarmed, and the refusal is not remembered.
    mBar.ButtonClick();
    EXPECT_FALSE(mArming.IsArmed());

    mAnswer = true;
    mBar.ButtonClick();
    EXPECT_TRUE(mArming.IsArmed());
    EXPECT_TRUE(mBar.lblState->text().startsWith("AUTO-BUY ARMED"));
    EXPECT_EQ(mBar.property("look").toString(), "armed");

    mArming.Disarm(); // Esc
    EXPECT_EQ(mBar.property("look").toString(), "plain");
    mBar.ButtonClick();
    EXPECT_TRUE(mArming.IsArmed());
    EXPECT_EQ(mAsked, 2); // once refused, once agreed; the run remembers only the yes
}

TEST_F(AutoBuyBar, ShowsDisarmedWhenTheArmedRulesAreGone)
{
    mStore.Replace({AutoRule()});
    mBar.ButtonClick();
    ASSERT_TRUE(mArming.IsArmed());
    // Emptying the store leaves no armable rule, so the strip drops back to its plain look and
    // disables the button.
    mStore.Replace({});
    EXPECT_EQ(mBar.property("look").toString(), "plain");
    EXPECT_FALSE(mBar.btnArm->isEnabled());
}

} // namespace
