#include "autobuyconsent.h"
#include "watchrulestore.h"
#include "watchruleswindow.h"

#include "purchasefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the consent question in place of the buyer and counts how often it was asked.
class ScriptedConsent
{
public:
    explicit ScriptedConsent(bool aAnswer) : mAnswer(aAnswer)
    {
        AutoBuyConsent::ForgetForTests();
        AutoBuyConsent::SetAsker([this](QWidget*, const QString& aQuestion) {
            ++Asked;
            LastQuestion = aQuestion;
            return mAnswer;
        });
    }
    ~ScriptedConsent()
    {
        AutoBuyConsent::SetAsker({});
        AutoBuyConsent::ForgetForTests();
    }
    void Answer(bool aAnswer) { mAnswer = aAnswer; }

    int Asked = 0;
    QString LastQuestion;

private:
    bool mAnswer;
};

class WatchRulesWindow : public testing::Test
{
protected:
    WatchRulesWindow()
    {
        mStore.Load(mFolder.path() + '/', "DEMO");
        mWindow = std::make_unique<TWatchRulesWindow>(mStore, LanguageIndex::English);
    }

    void FillPescada()
    {
        mWindow->edName->setText("pescada 4121");
        mWindow->edSpecies->setText("Pescada");
        mWindow->edSize->setText("T2");
        mWindow->edQuality->setText("A, E");
        mWindow->edLimit->setText("4,20");
        mWindow->cbAmountKind->setCurrentIndex(TWatchRulesWindow::AmountBoxes);
        mWindow->spBoxes->setValue(10);
        mWindow->edSubBuyer->setText("4121");
    }
    QList<TWatchRule> OnDisk() const { return TWatchRuleFile(mFolder.path() + '/', "DEMO").Load().Rules; }

    QTemporaryDir mFolder;
    TWatchRuleStore mStore;
    std::unique_ptr<TWatchRulesWindow> mWindow;
};

TEST_F(WatchRulesWindow, ANewRuleIsSavedToTheFileAndListed)
{
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick()) << mWindow->Message().toStdString();
    const QList<TWatchRule> rules = OnDisk();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].Species, "Pescada");
    EXPECT_EQ(rules[0].LimitPrice, 420);
    EXPECT_EQ(rules[0].Amount, (TWatchAmount{TWatchAmount::TKind::Boxes, 10}));
    EXPECT_EQ(rules[0].SubBuyer, 4121);
    EXPECT_FALSE(rules[0].AutoBuy);
    EXPECT_EQ(mWindow->tblRules->rowCount(), 1);
    EXPECT_EQ(mWindow->tblRules->item(0, TWatchRulesWindow::ColLimit)->text(), "4.20");
    EXPECT_EQ(mWindow->EditedRow(), 0); // further saves change this rule
}

TEST_F(WatchRulesWindow, ChangeSwitchOffAndDeleteAreWrittenAtOnce)
{
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick());
    mWindow->NewClick();
    mWindow->edSpecies->setText("Sardinha");
    ASSERT_TRUE(mWindow->SaveClick());

    mWindow->EditRule(0);
    mWindow->edSize->setText("T1");
    ASSERT_TRUE(mWindow->SaveClick());
    EXPECT_EQ(OnDisk()[0].Size, "T1");
    EXPECT_EQ(OnDisk().size(), 2);

    mWindow->ToggleClick();
    EXPECT_FALSE(OnDisk()[0].Active);
    EXPECT_EQ(mWindow->tblRules->item(0, TWatchRulesWindow::ColActive)->text(), "off");

    mWindow->DeleteClick();
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_EQ(OnDisk()[0].Species, "Sardinha");
    EXPECT_EQ(mWindow->EditedRow(), -1);
}

struct RefusedEdit
{
    const char* What;
    std::function<void(TWatchRulesWindow&)> Spoil;
};

class RefusedRule : public WatchRulesWindow, public testing::WithParamInterface<RefusedEdit>
{};

TEST_P(RefusedRule, IsNotSavedAndSaysWhy)
{
    ScriptedConsent consent(true);
    FillPescada();
    GetParam().Spoil(*mWindow);
    EXPECT_FALSE(mWindow->SaveClick());
    EXPECT_FALSE(mWindow->Message().isEmpty());
    EXPECT_TRUE(OnDisk().isEmpty());
    EXPECT_EQ(mWindow->tblRules->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, RefusedRule, testing::Values(
    RefusedEdit{"no name, no species", [](TWatchRulesWindow& w) { w.edName->clear(); w.edSpecies->clear(); w.edSize->clear(); w.edQuality->clear(); }},
    RefusedEdit{"limit no price", [](TWatchRulesWindow& w) { w.edLimit->setText("4.2.0"); }},
    RefusedEdit{"limit with three decimals", [](TWatchRulesWindow& w) { w.edLimit->setText("4.205"); }},
    RefusedEdit{"sub-buyer no number", [](TWatchRulesWindow& w) { w.edSubBuyer->setText("41a"); }},
    RefusedEdit{"auto-buy without limit", [](TWatchRulesWindow& w) { w.chkAutoBuy->setChecked(true); w.edLimit->clear(); }},
    RefusedEdit{"auto-buy at limit 0", [](TWatchRulesWindow& w) { w.chkAutoBuy->setChecked(true); w.edLimit->setText("0"); }},
    RefusedEdit{"auto-buy without amount", [](TWatchRulesWindow& w) {
        w.chkAutoBuy->setChecked(true);
        w.cbAmountKind->setCurrentIndex(TWatchRulesWindow::AmountNone);
    }}));

TEST_F(WatchRulesWindow, AutoBuyAsksOncePerRunAndARefusalLeavesItOff)
{
    ScriptedConsent consent(false);
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_FALSE(mWindow->chkAutoBuy->isChecked());
    EXPECT_EQ(consent.Asked, 1);
    EXPECT_TRUE(consent.LastQuestion.contains("spends your money"));

    consent.Answer(true);
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_TRUE(mWindow->chkAutoBuy->isChecked());
    EXPECT_EQ(consent.Asked, 2);

    mWindow->chkAutoBuy->setChecked(false);
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_EQ(consent.Asked, 2);
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick());
    EXPECT_TRUE(OnDisk()[0].AutoBuy);
}

TEST_F(WatchRulesWindow, ARuleFromALotStartsWithoutAutoBuyAndUnsaved)
{
    TWatchRule like = RuleLikeLot({"Pescada", "T2", "A", "Inteiro", "Mar Azul", "Lota de Peniche", "PENICHE"});
    like.AutoBuy = true;
    mWindow->EditNewRule(like);
    EXPECT_EQ(mWindow->edSpecies->text(), "Pescada");
    EXPECT_EQ(mWindow->edAuction->text(), "Lota de Peniche");
    EXPECT_TRUE(mWindow->edVessel->text().isEmpty());
    EXPECT_FALSE(mWindow->chkAutoBuy->isChecked());
    EXPECT_TRUE(OnDisk().isEmpty());
}

TEST_F(WatchRulesWindow, AFailedWriteIsUndoneAndShownInRed)
{
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick());
    // A folder where the file should be: the rename over it fails as a full or broken disk would.
    const QString path = mStore.FilePath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    mWindow->NewClick();
    mWindow->edSpecies->setText("Sardinha");
    EXPECT_FALSE(mWindow->SaveClick());
    EXPECT_TRUE(mWindow->Message().startsWith("Rules not saved"));
    EXPECT_EQ(mWindow->lblMessage->property("look").toString(), "error");
    EXPECT_EQ(mStore.Rules().size(), 1);
    EXPECT_EQ(mWindow->tblRules->rowCount(), 1);
}

TEST_F(WatchRulesWindow, FollowsTheLanguage)
{
    mWindow->SwitchLanguage(LanguageIndex::Portuguese);
    EXPECT_EQ(mWindow->lblTitle->text(), "Lotes a vigiar");
    EXPECT_EQ(mWindow->tblRules->horizontalHeaderItem(TWatchRulesWindow::ColSpecies)->text(), QString::fromUtf8("Espécie"));
    mWindow->SwitchLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(mWindow->btnSave->text(), "Opslaan");
}

} // namespace
