/*
 * Drives the watch-rules editor window through its public widgets and click handlers, and checks
 * what reaches the rule file, the rules list and the message line. A fixture loads a rule store
 * from a temporary folder for the login "DEMO" and builds the window on it. OnDisk reads the file
 * back on its own, so each check sees what was really written. Parameterised suites feed in edits
 * that the save must refuse, ScriptedConsent stands in for the auto-buy question, and an order
 * book of purchases lets the list show ordered, bought, remaining and spent. The last tests show
 * the window on screen to check pixels, column widths and the default size.
 */
#include "autobuyconsent.h"
#include "orderbook.h"
#include "watchrulestore.h"
#include "watchruleswindow.h"

#include "purchasefile.h"
#include "quaystyle.h"
#include "readableparamname.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the consent question in place of the buyer and counts how often it was asked.
class ScriptedConsent
{
public:
    // Forgets any consent given earlier so the question is really asked in this test. It then
    // installs a lambda that counts the call, keeps the text and returns the scripted answer. The
    // lambda captures this, so the object must outlive every question asked while it is installed.
    explicit ScriptedConsent(bool aAnswer) : mAnswer(aAnswer)
    {
        AutoBuyConsent::ForgetForTests();
        AutoBuyConsent::SetAsker([this](QWidget*, const QString& aQuestion) {
            ++Asked;
            LastQuestion = aQuestion;
            return mAnswer;
        });
    }
    // Removes the asker and forgets the consent again, so a yes given here does not carry into the
    // next test and leave it unasked.
    ~ScriptedConsent()
    {
        AutoBuyConsent::SetAsker({});
        AutoBuyConsent::ForgetForTests();
    }
    // Sets the answer for later questions only; a tick the window already took or refused stays as
    // it was.
    void Answer(bool aAnswer) { mAnswer = aAnswer; }

    // Counts calls to the asker. Once a yes has been given in this run, the asker is not called
    // again (see AutoBuyAsksOncePerRunAndARefusalLeavesItOff).
    int Asked = 0;
    QString LastQuestion;

private:
    bool mAnswer;
};

// Fixture with one rule store on a fresh temporary folder and one window on it, in English and
// without an order book.
class WatchRulesWindow : public testing::Test
{
protected:
    // The folder's path gets a trailing '/' before it is passed to Load, as the store expects a
    // folder prefix.
    WatchRulesWindow()
    {
        mStore.Load(mFolder.path() + '/', "DEMO");
        mWindow = std::make_unique<TWatchRulesWindow>(mStore, LanguageIndex::English);
    }

    // Fills the form with a rule the save accepts: Pescada T2, quality "A, E", limit 4,20, an
    // order of 40 boxes taken at most 10 boxes per lot, for sub-buyer 4121. Tests change one field
    // of it to get a refusal or a variant.
    void FillPescada()
    {
        mWindow->edName->setText("pescada 4121");
        mWindow->edSpecies->setText("Pescada");
        mWindow->edSize->setText("T2");
        mWindow->edQuality->setText("A, E");
        mWindow->edLimit->setText("4,20");
        mWindow->cbUnit->setCurrentIndex(TWatchRulesWindow::UnitBoxes);
        mWindow->edTotal->setText("40");
        mWindow->cbAmountKind->setCurrentIndex(TWatchRulesWindow::AmountBoxes);
        mWindow->spBoxes->setValue(10);
        mWindow->edSubBuyer->setText("4121");
    }
    // Reads the file through a new TWatchRuleFile rather than through the store, so a rule only
    // counts here once it has been written.
    QList<TWatchRule> OnDisk() const { return TWatchRuleFile(mFolder.path() + '/', "DEMO").Load().Rules; }

    // Declared first, so the folder exists before the store loads from it and is removed after the
    // window and the store, because members are destroyed in reverse order.
    QTemporaryDir mFolder;
    TWatchRuleStore mStore;
    std::unique_ptr<TWatchRulesWindow> mWindow;
};

TEST_F(WatchRulesWindow, ANewRuleIsSavedToTheFileAndListed)
{
    FillPescada();
    // On a failed save, the window's message is printed with the assertion.
    ASSERT_TRUE(mWindow->SaveClick()) << mWindow->Message().toStdString();
    const QList<TWatchRule> rules = OnDisk();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].Species, "Pescada");
    // "4,20", typed with a decimal comma, is stored as 420 hundredths; the list shows it back as
    // "4.20" with a point.
    EXPECT_EQ(rules[0].LimitPrice, 420);
    EXPECT_EQ(rules[0].Amount, (TWatchAmount{TWatchAmount::TKind::Boxes, 10}));
    EXPECT_EQ(rules[0].SubBuyer, 4121);
    // AutoBuy stays off because FillPescada never ticks it.
    EXPECT_FALSE(rules[0].AutoBuy);
    EXPECT_EQ(mWindow->tblRules->rowCount(), 1);
    EXPECT_EQ(mWindow->tblRules->item(0, TWatchRulesWindow::ColLimit)->text(), "4.20");
    EXPECT_EQ(mWindow->EditedRow(), 0); // further saves change this rule
}

TEST_F(WatchRulesWindow, ChangeSwitchOffAndDeleteAreWrittenAtOnce)
{
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick());
    // NewClick clears the editor, so the next save appends a second rule instead of changing the
    // first.
    mWindow->NewClick();
    mWindow->edSpecies->setText("Sardinha");
    ASSERT_TRUE(mWindow->SaveClick());

    // EditRule(0) makes row 0 the edited rule; the save then changes it in place, so the file
    // still holds two rules.
    mWindow->EditRule(0);
    mWindow->edSize->setText("T1");
    ASSERT_TRUE(mWindow->SaveClick());
    EXPECT_EQ(OnDisk()[0].Size, "T1");
    EXPECT_EQ(OnDisk().size(), 2);

    // Toggle and delete act on the edited row and write the file at once, with no save click.
    mWindow->ToggleClick();
    EXPECT_FALSE(OnDisk()[0].Active);
    EXPECT_EQ(mWindow->tblRules->item(0, TWatchRulesWindow::ColActive)->text(), "off");

    mWindow->DeleteClick();
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_EQ(OnDisk()[0].Species, "Sardinha");
    // After the delete, no row is being edited.
    EXPECT_EQ(mWindow->EditedRow(), -1);
}

// One way to spoil a valid form: What describes the case and Spoil changes the window's fields.
struct RefusedEdit
{
    const char* What;
    std::function<void(TWatchRulesWindow&)> Spoil;
};

class RefusedRule : public WatchRulesWindow, public testing::WithParamInterface<RefusedEdit>
{};

TEST_P(RefusedRule, IsNotSavedAndSaysWhy)
{
    // Consent is granted so the auto-buy cases keep their tick; the refusal then comes from the
    // save's own checks and not from the question.
    ScriptedConsent consent(true);
    FillPescada();
    GetParam().Spoil(*mWindow);
    EXPECT_FALSE(mWindow->SaveClick());
    EXPECT_FALSE(mWindow->Message().isEmpty());
    // A refused save writes nothing to the file and adds nothing to the list.
    EXPECT_TRUE(OnDisk().isEmpty());
    EXPECT_EQ(mWindow->tblRules->rowCount(), 0);
}

// Each case spoils one part of FillPescada's valid rule: no identity at all, a malformed or
// over-precise limit, a non-numeric sub-buyer, auto-buy without a positive limit or without an
// order, an unreadable or zero budget, and an end day already past.
INSTANTIATE_TEST_SUITE_P(Edits, RefusedRule, testing::Values(
    RefusedEdit{"no name, no species", [](TWatchRulesWindow& w) { w.edName->clear(); w.edSpecies->clear(); w.edSize->clear(); w.edQuality->clear(); }},
    RefusedEdit{"limit no price", [](TWatchRulesWindow& w) { w.edLimit->setText("4.2.0"); }},
    RefusedEdit{"limit with three decimals", [](TWatchRulesWindow& w) { w.edLimit->setText("4.205"); }},
    RefusedEdit{"sub-buyer no number", [](TWatchRulesWindow& w) { w.edSubBuyer->setText("41a"); }},
    RefusedEdit{"auto-buy without limit", [](TWatchRulesWindow& w) { w.chkAutoBuy->setChecked(true); w.edLimit->clear(); }},
    RefusedEdit{"auto-buy at limit 0", [](TWatchRulesWindow& w) { w.chkAutoBuy->setChecked(true); w.edLimit->setText("0"); }},
    RefusedEdit{"auto-buy without an order", [](TWatchRulesWindow& w) {
        // Unit "none" leaves the rule without an order, which auto-buy needs.
        w.chkAutoBuy->setChecked(true);
        w.cbUnit->setCurrentIndex(TWatchRulesWindow::UnitNone);
    }},
    RefusedEdit{"budget no amount", [](TWatchRulesWindow& w) { w.edBudget->setText("lots"); }},
    RefusedEdit{"budget 0", [](TWatchRulesWindow& w) { w.edBudget->setText("0"); }},
    RefusedEdit{"until a day that has passed", [](TWatchRulesWindow& w) {
        w.cbPeriod->setCurrentIndex(TWatchRulesWindow::PeriodUntil);
        // One day before the window's own Today(), so the period has already passed when saving.
        w.dtUntil->setDate(w.Today().addDays(-1));
    }}), testsupport::ReadableParamName);

// A total the order cannot have is refused in the window, with the reason in the message line.
struct BadTotal
{
    // The text typed into the total field, and the exact message the save must show for it.
    const char* Typed;
    const char* Reason;
};

// The case's name: what was typed.
void PrintTo(const BadTotal& c, std::ostream* os)
{
    *os << "typed " << (*c.Typed != '\0' ? c.Typed : "nothing");
}

// Same fixture as WatchRulesWindow, run once for each BadTotal.
class RefusedTotal : public WatchRulesWindow, public testing::WithParamInterface<BadTotal>
{};

TEST_P(RefusedTotal, IsNotSavedAndTheMessageSaysWhy)
{
    FillPescada();
    mWindow->edTotal->setText(QString::fromLatin1(GetParam().Typed));
    EXPECT_FALSE(mWindow->SaveClick());
    // The message is compared in full, so any change in the English wording breaks these cases.
    EXPECT_EQ(mWindow->Message(), QString::fromLatin1(GetParam().Reason));
    // The message label's "look" property is set to "error", which the style uses to mark the line
    // as an error.
    EXPECT_EQ(mWindow->lblMessage->property("look").toString(), "error");
    EXPECT_TRUE(OnDisk().isEmpty());
}

// Cases: nothing typed; zero and negative; not a whole number, including a letter O in place of a
// zero; and above the cap, including a number too long for a 64-bit integer, which still gets the
// cap's message rather than the whole-number one.
INSTANTIATE_TEST_SUITE_P(Totals, RefusedTotal, testing::Values(
    BadTotal{"", "Give the order a total, e.g. 40."},
    BadTotal{"0", "The total must be above 0."},
    BadTotal{"-5", "The total must be above 0."},
    BadTotal{"forty", "The total is a whole number, e.g. 40."},
    BadTotal{"12.5", "The total is a whole number, e.g. 40."},
    BadTotal{"4O", "The total is a whole number, e.g. 40."},
    BadTotal{"1000001", "The total can be at most 1,000,000."},
    BadTotal{"99999999999999999999", "The total can be at most 1,000,000."}),
                         testsupport::ReadableParamName);

TEST_F(WatchRulesWindow, TheLargestTotalIsTaken)
{
    FillPescada();
    // The spaces around the number are ignored and 1000000 itself is accepted, so the cap
    // MaxOrderTotal is inclusive.
    mWindow->edTotal->setText(" 1000000 ");
    ASSERT_TRUE(mWindow->SaveClick()) << mWindow->Message().toStdString();
    EXPECT_EQ(OnDisk()[0].Order->Total, MaxOrderTotal);
}

TEST_F(WatchRulesWindow, RefusalsFollowTheLanguage)
{
    // The language is switched before the save; each refusal is worded in the language in use at
    // that save.
    mWindow->SwitchLanguage(LanguageIndex::Portuguese);
    FillPescada();
    mWindow->edTotal->setText("0");
    EXPECT_FALSE(mWindow->SaveClick());
    EXPECT_EQ(mWindow->Message(), "O total tem de ser maior que 0.");
    mWindow->SwitchLanguage(LanguageIndex::Dutch);
    mWindow->edTotal->setText("1000001");
    EXPECT_FALSE(mWindow->SaveClick());
    EXPECT_EQ(mWindow->Message(), "Het totaal is hoogstens 1.000.000.");
}

TEST_F(WatchRulesWindow, AutoBuyAsksOncePerRunAndARefusalLeavesItOff)
{
    ScriptedConsent consent(false);
    mWindow->chkAutoBuy->setChecked(true);
    // A no leaves the box unticked even though setChecked(true) was called.
    EXPECT_FALSE(mWindow->chkAutoBuy->isChecked());
    EXPECT_EQ(consent.Asked, 1);
    EXPECT_TRUE(consent.LastQuestion.contains("spends your money"));

    consent.Answer(true);
    // Asked a second time, because a refusal is not remembered.
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_TRUE(mWindow->chkAutoBuy->isChecked());
    EXPECT_EQ(consent.Asked, 2);

    // Unticking and ticking again after a yes asks nothing more: Asked stays at 2.
    mWindow->chkAutoBuy->setChecked(false);
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_EQ(consent.Asked, 2);
    FillPescada();
    // The tick survives FillPescada, so the saved rule has AutoBuy on.
    ASSERT_TRUE(mWindow->SaveClick());
    EXPECT_TRUE(OnDisk()[0].AutoBuy);
}

TEST_F(WatchRulesWindow, ARuleFromALotStartsWithoutAutoBuyAndUnsaved)
{
    // Builds a rule from a lot's fields; auto-buy is then switched on by hand to show that the
    // editor drops it.
    TWatchRule like = RuleLikeLot({"Pescada", "T2", "A", "Inteiro", "Mar Azul", "Lota de Peniche", "PENICHE"});
    like.AutoBuy = true;
    mWindow->EditNewRule(like);
    EXPECT_EQ(mWindow->edSpecies->text(), "Pescada");
    EXPECT_EQ(mWindow->edAuction->text(), "Lota de Peniche");
    // The vessel field stays empty although the lot carried more fields.
    EXPECT_TRUE(mWindow->edVessel->text().isEmpty());
    EXPECT_FALSE(mWindow->chkAutoBuy->isChecked());
    // EditNewRule only fills the editor; nothing is written until the buyer saves.
    EXPECT_TRUE(OnDisk().isEmpty());
}

TEST_F(WatchRulesWindow, AFailedWriteIsUndoneAndShownInRed)
{
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick());
    // A folder where the file should be: the rename over it fails as a full or broken disk would.
    const QString path = mStore.FilePath();
    // The saved file is removed and a directory of the same name is made in its place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    mWindow->NewClick();
    mWindow->edSpecies->setText("Sardinha");
    EXPECT_FALSE(mWindow->SaveClick());
    EXPECT_TRUE(mWindow->Message().startsWith("Rules not saved"));
    EXPECT_EQ(mWindow->lblMessage->property("look").toString(), "error");
    // The failed add is undone in the store too: it still holds only the first rule, and the list
    // shows one row.
    EXPECT_EQ(mStore.Rules().size(), 1);
    EXPECT_EQ(mWindow->tblRules->rowCount(), 1);
}

TEST_F(WatchRulesWindow, FollowsTheLanguage)
{
    mWindow->SwitchLanguage(LanguageIndex::Portuguese);
    // The title and column headings are rebuilt at once when the language switches.
    EXPECT_EQ(mWindow->lblTitle->text(), "Lotes a vigiar");
    EXPECT_EQ(mWindow->tblRules->horizontalHeaderItem(TWatchRulesWindow::ColSpecies)->text(), QString::fromUtf8("Espécie"));
    mWindow->SwitchLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(mWindow->btnSave->text(), "Opslaan");
}

// --- Orders and their progress ---

const QDate Today(2026, 12, 13);

// Builds one purchase on a lot of the given species and size, with the price in hundredths, the
// weight in tenths of a kilogram, and RuleId 0 for a lot bought by key rather than by a rule.
// Reference is the clock number times 1000 plus the lot number: clock 2, lot 117 gives "2117".
TOrderPurchase Purchase(const QTime& aTime, int aClockNr, int aLotNumber, int aBoxes, std::int32_t aPrice,
                        std::int64_t aWeightTenths, int aRuleId, const QString& aSpecies = "Pescada",
                        const QDate& aDay = Today, const QString& aSize = "T2")
{
    TOrderPurchase purchase;
    purchase.Time = QDateTime(aDay, aTime);
    purchase.ClockNr = aClockNr;
    purchase.Reference = QByteArray::number(aClockNr * 1000 + aLotNumber);
    purchase.Price = aPrice;
    purchase.Boxes = aBoxes;
    purchase.WeightTenths = aWeightTenths;
    purchase.Lot = {aSpecies, aSize, "A", "Inteiro", "Mar Azul", {}, {}};
    purchase.LotNumber = aLotNumber;
    purchase.RuleId = aRuleId;
    return purchase;
}

// Fixture that reopens the window with an order book, so the list can show each order's progress.
class OrderProgressWindow : public WatchRulesWindow
{
protected:
    // The window as the watch list opens it: with the book of today's orders.
    void OpenWithBook(const QList<TOrderPurchase>& aPurchases, const QDate& aToday = Today)
    {
        // The book gets the store's rules as they are at this call, so rules must be saved before
        // it for their progress to show. The book is set up first, then the window is built on it.
        mBook.SetRules(mStore.Rules());
        mBook.SetToday(aToday);
        mBook.SetPurchases(aPurchases);
        // Replaces the window built by the base fixture with one that reads its progress from
        // mBook.
        mWindow = std::make_unique<TWatchRulesWindow>(mStore, LanguageIndex::English, &mBook);
    }
    QString Cell(int aRow, int aColumn) const { return mWindow->tblRules->item(aRow, aColumn)->text(); }
    // An order that is filled or has ended shows its name in grey; only the name cell is checked.
    bool Greyed(int aRow) const
    {
        return mWindow->tblRules->item(aRow, TWatchRulesWindow::ColName)->foreground().color() == QColor(Qt::gray);
    }

    TOrderBook mBook;
};

TEST_F(OrderProgressWindow, ASavedOrderReadsBackAndKeepsItsFirstDayWhenChanged)
{
    OpenWithBook({});
    FillPescada();
    mWindow->cbUnit->setCurrentIndex(TWatchRulesWindow::UnitKilograms);
    mWindow->edTotal->setText("100");
    mWindow->spBoxes->setValue(8);
    mWindow->chkLastBoxMayPass->setChecked(true);
    mWindow->cbPeriod->setCurrentIndex(TWatchRulesWindow::PeriodUntil);
    mWindow->dtUntil->setDate(Today.addDays(4));
    mWindow->edBudget->setText("500");
    ASSERT_TRUE(mWindow->SaveClick()) << mWindow->Message().toStdString();
    // Fields in order: unit kilograms, total 100, last box may pass, until four days ahead, since
    // today, and the budget of 500 typed in as 50000 hundredths.
    const TWatchOrder expected{TWatchOrder::TUnit::Kilograms, 100, true, Today.addDays(4), Today, 50000};
    ASSERT_EQ(OnDisk().size(), 1);
    EXPECT_EQ(OnDisk()[0].Order, expected);
    EXPECT_EQ(OnDisk()[0].Amount, (TWatchAmount{TWatchAmount::TKind::Boxes, 8}));
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColOrdered), "100 kg");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColPeriod), "until 17/12/2026");
    // The spent cell reads spent over budget: 0.00 of 500.00.
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColSpent), "0.00/500.00");

    // Two days later the buyer raises the total: the order still counts from the day it was made.
    const int id = mStore.Rules()[0].Id;
    // A new book whose today is two days later, as when the window is opened on a later day.
    OpenWithBook({}, Today.addDays(2));
    mWindow->EditRule(0);
    EXPECT_EQ(mWindow->cbUnit->currentIndex(), TWatchRulesWindow::UnitKilograms);
    EXPECT_EQ(mWindow->edTotal->text(), "100");
    EXPECT_EQ(mWindow->dtUntil->date(), Today.addDays(4));
    // The budget reads back with two decimals.
    EXPECT_EQ(mWindow->edBudget->text(), "500.00");
    EXPECT_TRUE(mWindow->chkLastBoxMayPass->isChecked());
    mWindow->edTotal->setText("120");
    ASSERT_TRUE(mWindow->SaveClick()) << mWindow->Message().toStdString();
    // Since stays at the first day, although the rule was saved again two days later.
    EXPECT_EQ(OnDisk()[0].Order->Since, Today);
    EXPECT_EQ(OnDisk()[0].Order->Total, 120);
    EXPECT_EQ(OnDisk()[0].Id, id); // its purchases stay its own

    // "none": the rule goes back to only watching, with no amount that would read as an order.
    mWindow->cbUnit->setCurrentIndex(TWatchRulesWindow::UnitNone);
    ASSERT_TRUE(mWindow->SaveClick());
    // With unit "none", EffectiveOrder gives no order and the Ordered cell is blank.
    EXPECT_EQ(EffectiveOrder(OnDisk()[0]), std::nullopt);
    EXPECT_TRUE(Cell(0, TWatchRulesWindow::ColOrdered).isEmpty());
}

TEST_F(OrderProgressWindow, ShowsOrderedBoughtRemainingSpentAndTodaysAutomaticBuys)
{
    FillPescada(); // 40 boxes today, at most 10 per lot
    ASSERT_TRUE(mWindow->SaveClick());
    const int id = mStore.Rules()[0].Id;
    // Only today's two purchases count: 10 + 15 = 25 bought, and 40 - 25 = 15 remaining.
    // Yesterday's 4 boxes are not counted.
    OpenWithBook({
        Purchase({6, 12, 5}, 2, 117, 10, 410, 2000, id),   // automatic: 10 boxes, 200 kg at 4.10
        Purchase({6, 40, 0}, 3, 131, 15, 400, 3000, 0),    // by key: 15 boxes, 300 kg at 4.00
        Purchase({6, 5, 0}, 2, 99, 4, 390, 800, id, "Pescada", Today.addDays(-1)), // yesterday: not today's order
    });
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColOrdered), "40 boxes");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColPeriod), "today");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColBought), "25");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColRemaining), "15");
    // Spent is 200 kg at 4.10 = 820.00 plus 300 kg at 4.00 = 1200.00, giving 2020.00. The average
    // is 2020.00 / 500 kg = 4.04.
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColSpent), "2020.00");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColAverage), "4.04");
    EXPECT_FALSE(Greyed(0));

    EXPECT_FALSE(mWindow->lblAutoBuys->isVisibleTo(mWindow.get())); // a new rule has none to show
    // Editing the rule shows today's automatic buys: only the purchase made under its id, not the
    // one bought by key.
    mWindow->EditRule(0);
    EXPECT_EQ(mWindow->lblAutoBuys->text(), "Today's automatic buys of this order:");
    ASSERT_EQ(mWindow->tblAutoBuys->rowCount(), 1);
    QStringList row;
    for (int column = 0; column < TWatchRulesWindow::BuyColumnCount; ++column)
        row << mWindow->tblAutoBuys->item(0, column)->text();
    // Columns: time, clock, lot number, boxes, price.
    EXPECT_EQ(row, (QStringList{"06:12:05", "2", "117", "10", "4.10"}));
}

// The firm's order follows the login's rules, marked as the firm's with what the firm still
// needs (here two desks overfilled it); its fields are the office's, its auto-buy this login's,
// asked with the same consent and kept on this desk only.
TEST_F(OrderProgressWindow, TheFirmsOrderIsListedReadOnlyAndItsAutoBuyAsksConsent)
{
    FillPescada();
    ASSERT_TRUE(mWindow->SaveClick());
    // A firm order with a shared id and the shared flag, for 6 boxes and with no budget.
    TWatchRule firm;
    firm.Id = SharedRuleId(9);
    firm.Shared = true;
    firm.Name = "Pescada for Silva";
    firm.Species = "Pescada";
    firm.LimitPrice = 420;
    firm.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 6, false, std::nullopt, {}, std::nullopt};
    mBook.SetRules(mStore.Rules() + QList<TWatchRule>{firm});
    mBook.SetToday(Today);
    // The firm's purchases come from SetFirmPurchases, not SetPurchases: 5 + 3 = 8 boxes bought
    // against 6 ordered, which reads "overfilled by 2".
    mBook.SetFirmPurchases({Purchase({7, 0, 0}, 2, 117, 5, 410, 1000, SharedRuleId(9)),
                            Purchase({7, 0, 1}, 3, 118, 3, 410, 600, SharedRuleId(9))});
    mWindow = std::make_unique<TWatchRulesWindow>(mStore, LanguageIndex::English, &mBook);
    // Shared orders are added after construction and listed after the login's own rules.
    mWindow->SetSharedOrders({firm});

    ASSERT_EQ(mWindow->tblRules->rowCount(), 2);
    EXPECT_FALSE(mWindow->IsSharedRow(0));
    EXPECT_TRUE(mWindow->IsSharedRow(1));
    EXPECT_EQ(Cell(1, TWatchRulesWindow::ColName), "Firm: Pescada for Silva");
    EXPECT_EQ(Cell(1, TWatchRulesWindow::ColBought), "8");
    EXPECT_EQ(Cell(1, TWatchRulesWindow::ColRemaining), "overfilled by 2");
    EXPECT_EQ(Cell(1, TWatchRulesWindow::ColAutoBuy), "");

    mWindow->EditRule(1);
    // Every field of the firm's order is read-only, save and delete included; only the auto-buy
    // box stays enabled.
    for (QWidget* field : std::initializer_list<QWidget*>{mWindow->edName, mWindow->edLimit, mWindow->cbUnit,
                                                         mWindow->chkActive, mWindow->btnSave, mWindow->btnDelete})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_TRUE(mWindow->chkAutoBuy->isEnabled());
    EXPECT_TRUE(mWindow->Message().contains("firm's order")) << mWindow->Message().toStdString();
    EXPECT_FALSE(mWindow->SaveClick()); // never copied into the login's rules
    EXPECT_EQ(OnDisk().size(), 1);

    // From here on, consent is scripted and declined first.
    ScriptedConsent consent(false);
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_EQ(consent.Asked, 1);
    EXPECT_FALSE(mWindow->chkAutoBuy->isChecked());
    // A declined question keeps the firm order out of the store's shared auto-buy set.
    EXPECT_TRUE(mStore.SharedAutoBuy().isEmpty());
    consent.Answer(true);
    mWindow->chkAutoBuy->setChecked(true);
    EXPECT_EQ(consent.Asked, 2);
    EXPECT_TRUE(mWindow->chkAutoBuy->isChecked());
    // A yes puts the firm order's id into the store's shared set, and the list marks the row AUTO.
    // The login's own rule in the file keeps auto-buy off.
    EXPECT_EQ(mStore.SharedAutoBuy(), QSet<int>{SharedRuleId(9)});
    EXPECT_EQ(Cell(1, TWatchRulesWindow::ColAutoBuy), "AUTO");
    EXPECT_FALSE(OnDisk()[0].AutoBuy); // the login's own rule untouched
    EXPECT_EQ(mWindow->EditedRow(), 1);

    // A new rule after it is editable again.
    mWindow->NewClick();
    EXPECT_TRUE(mWindow->edName->isEnabled());
    EXPECT_TRUE(mWindow->btnSave->isEnabled());

    // The mark of the firm's order in the three languages.
    struct TShown { int Language; const char* Name; };
    // The Portuguese and Dutch marks use the same word, "Firma"; English uses "Firm".
    for (const TShown& shown : {TShown{LanguageIndex::Portuguese, "Firma: Pescada for Silva"},
                                TShown{LanguageIndex::Dutch, "Firma: Pescada for Silva"},
                                TShown{LanguageIndex::English, "Firm: Pescada for Silva"}}) {
        mWindow->SwitchLanguage(shown.Language);
        EXPECT_EQ(Cell(1, TWatchRulesWindow::ColName), QString::fromUtf8(shown.Name));
    }
    mWindow->SwitchLanguage(LanguageIndex::Portuguese);
    mWindow->EditRule(1);
    EXPECT_TRUE(mWindow->Message().startsWith(QString::fromUtf8("Encomenda da firma"))) << mWindow->Message().toStdString();
    // The list's accessible description is translated too.
    EXPECT_TRUE(mWindow->tblRules->accessibleDescription().contains("encomendas da firma"));

    // Switched off again, and gone from the server's list: the editor lets it go.
    mWindow->EditRule(1);
    // Unticking asks nothing and empties the shared auto-buy set at once.
    mWindow->chkAutoBuy->setChecked(false);
    EXPECT_TRUE(mStore.SharedAutoBuy().isEmpty());
    // The firm order is gone from the new list: its row is dropped, and the editor that was on it
    // is cleared and enabled again.
    mWindow->SetSharedOrders({});
    EXPECT_EQ(mWindow->tblRules->rowCount(), 1);
    EXPECT_EQ(mWindow->EditedRow(), -1);
    EXPECT_TRUE(mWindow->edName->isEnabled());
}

TEST_F(OrderProgressWindow, FilledAndEndedOrdersStayListedGreyed)
{
    TWatchRule filled;
    filled.Name = "Linguado";
    filled.Species = "Linguado";
    // A lots order of 2, with two Linguado lots bought by key: filled, 0 remaining, greyed.
    filled.Order = TWatchOrder{TWatchOrder::TUnit::Lots, 2, false, std::nullopt, {}, std::nullopt};
    TWatchRule ended;
    ended.Name = "Polvo";
    ended.Species = "Polvo";
    // Runs until yesterday and started five days ago, so the period has ended; it is listed as
    // ended with its last day and greyed.
    ended.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 30, false, Today.addDays(-1), Today.addDays(-5), std::nullopt};
    TWatchRule open;
    open.Name = "Carapau";
    open.Species = "Carapau";
    // An open order of 500 kg. One Carapau lot of 3125 tenths is 312.5 kg bought, leaving 500 -
    // 312.5 = 187.5.
    open.Order = TWatchOrder{TWatchOrder::TUnit::Kilograms, 500, true, std::nullopt, {}, std::nullopt};
    mStore.Replace({filled, ended, open});
    OpenWithBook({
        Purchase({7, 0, 0}, 1, 10, 12, 1800, 600, 0, "Linguado"),
        Purchase({7, 5, 0}, 1, 11, 9, 1750, 450, 0, "Linguado"),
        Purchase({7, 9, 0}, 4, 30, 25, 180, 3125, 0, "Carapau"),
    });
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColOrdered), "2 lots");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColBought), "2");
    EXPECT_EQ(Cell(0, TWatchRulesWindow::ColRemaining), "0");
    EXPECT_TRUE(Greyed(0));
    EXPECT_EQ(Cell(1, TWatchRulesWindow::ColPeriod), "ended 12/12/2026");
    EXPECT_TRUE(Greyed(1));
    EXPECT_EQ(Cell(2, TWatchRulesWindow::ColBought), "312.5");
    EXPECT_EQ(Cell(2, TWatchRulesWindow::ColRemaining), "187.5");
    EXPECT_FALSE(Greyed(2));
    // Filled and ended orders stay in the store; they are only greyed.
    EXPECT_EQ(mStore.Rules().size(), 3); // nothing of the buyer's is dropped

    mWindow->EditRule(2);
    EXPECT_EQ(mWindow->lblAutoBuys->text(), "No automatic buys of this order today.");
    // With no automatic buys today, the label says so and the table is hidden.
    EXPECT_FALSE(mWindow->tblAutoBuys->isVisibleTo(mWindow.get()));
}

TEST_F(WatchRulesWindow, TheAutoBuyBoxIsNotTickedWhileTheQuestionIsOpen)
{
    AutoBuyConsent::ForgetForTests();
    bool answer = false;
    QList<bool> tickedWhileAsked;
    // The asker records whether the box was ticked at the moment the question was asked.
    AutoBuyConsent::SetAsker([&](QWidget*, const QString&) {
        tickedWhileAsked << mWindow->chkAutoBuy->isChecked();
        return answer;
    });
    // click() goes through the button's clicked and toggled signals as a user's click would, which
    // setChecked does not.
    mWindow->chkAutoBuy->click();
    EXPECT_FALSE(mWindow->chkAutoBuy->isChecked());
    answer = true;
    mWindow->chkAutoBuy->click();
    EXPECT_TRUE(mWindow->chkAutoBuy->isChecked());
    // Both questions saw an unticked box, so the tick appears only after a yes.
    EXPECT_EQ(tickedWhileAsked, (QList<bool>{false, false}));
    // Removes the asker and forgets the consent so later tests start unasked.
    AutoBuyConsent::SetAsker({});
    AutoBuyConsent::ForgetForTests();
}

// Red pixels where the auto-buy box is, as the window last put them on the screen: what the buyer
// sees behind the question, not what the box would paint if asked now.
int ShownRedPixels(QCheckBox* aBox)
{
    QWidget* window = aBox->window();
    // The box's rectangle in the coordinates of its top-level window, which grabWindow takes.
    const QRect place(aBox->mapTo(window, QPoint(0, 0)), aBox->size());
    // Grabs from the screen rather than rendering the widget, so it sees what was last painted.
    const QImage shot = window->screen()
                            ->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height())
                            .toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            red += shot.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    return red;
}

TEST_F(WatchRulesWindow, TheAutoBuyBoxIsNotShownTickedBehindTheRealQuestion)
{
    AutoBuyConsent::ForgetForTests();
    mWindow->setStyleSheet(mWindow->styleSheet()); // the window's own look, red when ticked
    mWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "agreed" : "declined");
        int redWhileAsked = -1;
        // A zero-timeout single shot runs when an event loop next turns. The mouse click below
        // opens the modal question, whose loop runs it, so the pixels are read while the question
        // is open.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            QTest::qWait(50); // the window behind paints what it has pending
            redWhileAsked = ShownRedPixels(mWindow->chkAutoBuy);
            // Clicks each button whose Yes role matches the wanted answer: the Yes button when
            // agreeing, the others when declining.
            for (QAbstractButton* button : box->buttons())
                if ((box->buttonRole(button) == QMessageBox::YesRole) == yes)
                    button->click();
        });
        // The click lands 8 pixels from the left edge, at half height, on the box's indicator.
        QTest::mouseClick(mWindow->chkAutoBuy, Qt::LeftButton, {}, QPoint(8, mWindow->chkAutoBuy->height() / 2));
        // Nothing red is on screen while the question is open, whatever the answer.
        EXPECT_EQ(redWhileAsked, 0);
        QApplication::processEvents();
        EXPECT_EQ(mWindow->chkAutoBuy->isChecked(), yes);
        // After the answer, the painted box follows its state: red only when agreed.
        EXPECT_EQ(ShownRedPixels(mWindow->chkAutoBuy) > 0, yes);
        // Resets for the next round by forgetting the consent and unticking the box.
        AutoBuyConsent::ForgetForTests();
        mWindow->chkAutoBuy->setChecked(false);
        QApplication::processEvents();
    }
}

TEST_F(WatchRulesWindow, RulesFromBeforeOrdersAreExplainedOnce)
{
    FillPescada();
    // Saving first creates the folder and the file, which is then overwritten.
    ASSERT_TRUE(mWindow->SaveClick()); // the login's folder and file exist
    QFile file(mStore.FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A rule file with no order fields and Amount 10, as rules were written before orders.
    file.write("[WATCH]\nRules=1\n[RULE1]\nName=pescada\nSpecies=Pescada\nLimit=4.20\nAmount=10\n");
    file.close();

    TWatchRuleStore store;
    store.Load(mFolder.path() + '/', "DEMO");
    TWatchRulesWindow first(store, LanguageIndex::English);
    // The first window explains the change, counting one such rule, and lists the amount as an
    // order of 10 boxes.
    EXPECT_EQ(first.Message(), "Rules written before orders (1) now read their amount as that many boxes in all and "
                               "at most that many per lot, for the day.");
    EXPECT_EQ(first.tblRules->item(0, TWatchRulesWindow::ColOrdered)->text(), "10 boxes");
    // A second window on the same store shows no message.
    TWatchRulesWindow second(store, LanguageIndex::English);
    EXPECT_TRUE(second.Message().isEmpty());
}

// Long names are cut only while the list lacks room: once the window has its size they stand whole.
TEST_F(WatchRulesWindow, LongNamesAreWholeWhenTheListHasRoom)
{
    TWatchRule rule;
    rule.Name = "Sardinha para a peixaria";
    rule.Species = "Sardinha";
    rule.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 3, false, std::nullopt, {}, std::nullopt};
    mStore.Replace({rule});
    mWindow = std::make_unique<TWatchRulesWindow>(mStore, LanguageIndex::English);
    // The size DefaultSize gives for a 1280 x 984 screen.
    mWindow->resize(1274, 880);
    mWindow->show();
    QCoreApplication::processEvents();
    // The width the list gave the name column; resizing to fit the contents must not change it, or
    // the name was cut.
    const int shown = mWindow->tblRules->columnWidth(TWatchRulesWindow::ColName);
    mWindow->tblRules->resizeColumnToContents(TWatchRulesWindow::ColName);
    EXPECT_EQ(shown, mWindow->tblRules->columnWidth(TWatchRulesWindow::ColName)) << "the name was cut";
}

// The rules list's heading is the window's black from edge to edge, right of its last column
// too, with no rules and with some, in every language.
TEST_F(WatchRulesWindow, TheHeadingIsBlackRightOfItsLastColumn)
{
    // Applies the application's style, which is what makes the heading black.
    QuayStyle::Apply(*qApp);
    TWatchRule rule;
    rule.Name = "Sardinha";
    rule.Species = "Sardinha";
    // Runs with no rules and with three copies of one rule.
    for (const int rules : {0, 3}) {
        mStore.Replace(QList<TWatchRule>(rules, rule));
        for (const int language : {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese}) {
            SCOPED_TRACE(testing::Message() << rules << " rules, language " << language);
            TWatchRulesWindow window(mStore, language);
            window.resize(1274, 880);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QHeaderView* header = window.tblRules->horizontalHeader();
            // The heading must be wider than its columns, so there is a strip right of the last
            // one to check.
            ASSERT_LT(header->length(), header->width()) << "no room right of the last column";
            // Where the heading paints nothing, the screen shows its palette's background: the
            // system's grey unless the heading's own style makes it black.
            EXPECT_EQ(header->palette().color(header->viewport()->backgroundRole()), QColor(Qt::black));
            // And what it paints: its top row holds only the sections' padding, no text, no border.
            QImage shot(header->size(), QImage::Format_RGB32);
            // The magenta fill makes any pixel the heading leaves unpainted count as not black.
            shot.fill(Qt::magenta);
            header->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
            int notBlack = 0;
            for (int x = 0; x < shot.width(); ++x)
                notBlack += shot.pixelColor(x, 1) != QColor(Qt::black) ? 1 : 0;
            EXPECT_EQ(notBlack, 0);
        }
    }
}

TEST(WatchRulesWindowSize, ReadableOnALargeScreenAndFitsASmallOne)
{
    // On a 1280 x 984 screen the default is 1274 x 880; on a smaller screen it fits inside the
    // given size.
    EXPECT_EQ(TWatchRulesWindow::DefaultSize({1280, 984}), QSize(1274, 880));
    const QSize small = TWatchRulesWindow::DefaultSize({1024, 728});
    EXPECT_LE(small.width(), 1024);
    EXPECT_LE(small.height(), 728);
}

// The rules window with orders in progress: one part-bought with today's automatic buys listed,
// one by kilograms, one filled and one ended. Saved where the documentation's screenshots are
// taken from (QUAY_SCREENSHOT_DIR) as watch-orders.png; a render check otherwise.
TEST(WatchScreenshot, RulesWindowWithOrdersInProgress)
{
    QTemporaryDir folder;
    TWatchRuleStore store;
    store.Load(folder.path() + '/', "DEMO");
    TWatchRule pescada;
    pescada.Name = "Pescada para 4121";
    pescada.Species = "Pescada";
    pescada.Size = "T2";
    pescada.Quality = "A, E";
    pescada.LimitPrice = 420;
    pescada.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 10};
    // An order of 40 boxes with a budget of 250000 hundredths, that is 2500.00.
    pescada.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 40, false, std::nullopt, {}, 250000};
    pescada.SubBuyer = 4121;
    pescada.AutoBuy = true;
    TWatchRule carapau;
    carapau.Name = "Carapau da semana";
    carapau.Species = "Carapau";
    carapau.Auction = "Lota de Peniche";
    carapau.LimitPrice = 180;
    carapau.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 20};
    // A kilogram order that began yesterday and runs three more days.
    carapau.Order = TWatchOrder{TWatchOrder::TUnit::Kilograms, 500, true, Today.addDays(3), Today.addDays(-1), std::nullopt};
    carapau.AutoBuy = true;
    TWatchRule linguado;
    linguado.Name = "Linguado grande";
    linguado.Species = "Linguado";
    linguado.Size = "T1";
    linguado.Auction = "Lota de Matosinhos";
    linguado.LimitPrice = 1800;
    linguado.Order = TWatchOrder{TWatchOrder::TUnit::Lots, 2, false, std::nullopt, {}, std::nullopt};
    TWatchRule polvo;
    polvo.Name = "Polvo";
    polvo.Species = "Polvo";
    polvo.LimitPrice = 650;
    polvo.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 30, false, Today.addDays(-1), Today.addDays(-5), std::nullopt};
    store.Replace({pescada, carapau, linguado, polvo});
    const QList<TWatchRule> rules = store.Rules();
    TOrderBook book;
    book.SetRules(rules);
    book.SetToday(Today);
    // Pescada has two automatic buys today plus one by key. Carapau has one buy yesterday, outside
    // today's list, and one today. Two Linguado T1 lots bought by key fill the lots order.
    book.SetPurchases({
        Purchase({6, 12, 5}, 2, 117, 10, 410, 2000, rules[0].Id),
        Purchase({6, 31, 48}, 3, 131, 8, 405, 1640, rules[0].Id),
        Purchase({6, 40, 0}, 2, 140, 5, 400, 1000, 0),
        Purchase({6, 3, 0}, 4, 12, 25, 175, 1875, rules[1].Id, "Carapau", Today.addDays(-1)),
        Purchase({6, 55, 30}, 4, 48, 18, 178, 1350, rules[1].Id, "Carapau"),
        Purchase({7, 0, 0}, 1, 10, 12, 1800, 600, 0, "Linguado", Today, "T1"),
        Purchase({7, 5, 0}, 1, 11, 9, 1750, 450, 0, "Linguado", Today, "T1"),
    });

    // The application's style sheet is kept here and restored at the end so that later tests keep
    // their look.
    const QString previous = qApp->styleSheet();
    QuayStyle::Apply(*qApp);
    TWatchRulesWindow window(store, LanguageIndex::English, &book);
    window.resize(TWatchRulesWindow::DefaultSize({1280, 984}));
    // Opens rule 0 so that its automatic buys table appears in the shot.
    window.EditRule(0);
    window.show();
    QCoreApplication::processEvents();
    // Two of Pescada's purchases carry its id and are from today; the one bought by key is not
    // listed.
    EXPECT_EQ(window.tblAutoBuys->rowCount(), 2);
    // Every column of the list in sight at the default size, none cut, in each language.
    for (int language : {LanguageIndex::Portuguese, LanguageIndex::Dutch, LanguageIndex::English}) {
        window.SwitchLanguage(language);
        QCoreApplication::processEvents();
        // A horizontal scroll bar whose maximum is 0 means every column fits the width.
        EXPECT_EQ(window.tblRules->horizontalScrollBar()->maximum(), 0) << "language " << language;
    }
    const QImage image = window.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The top-left corner shows the window's black background.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    // Images are saved only when QUAY_SCREENSHOT_DIR is set; otherwise the test only checks the
    // render.
    if (const QString dir = qEnvironmentVariable("QUAY_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(dir).filePath("watch-orders.png")));
        // The other languages and a 1024 x 768 screen, for a look (not kept in the documentation).
        for (int language : {LanguageIndex::Portuguese, LanguageIndex::Dutch}) {
            window.SwitchLanguage(language);
            QCoreApplication::processEvents();
            // The file names end in the language's index number.
            EXPECT_TRUE(window.grab().toImage().save(QDir(dir).filePath(QStringLiteral("watch-orders-%1.png").arg(language))));
        }
        // The size DefaultSize gives for a 1024 x 728 screen.
        window.resize(TWatchRulesWindow::DefaultSize({1024, 728}));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().toImage().save(QDir(dir).filePath("watch-orders-1024.png")));
    }
    qApp->setStyleSheet(previous);
}

} // namespace
