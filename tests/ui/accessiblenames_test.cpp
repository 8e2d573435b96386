// Every control a buyer can use, in every window and in each language, has a name and a
// description for a screen reader: the test walks each window's accessibility tree as a screen
// reader (or the accessibility bridge) sees it, not the widget tree.
#include "autobuybar.h"
#include "autobuyconsent.h"
#include "buyerselectionframe.h"
#include "clockcircle.h"
#include "clockframe.h"
#include "loginwindow.h"
#include "mainwindow.h"
#include "marketwindow.h"
#include "noticeline.h"
#include "settingswindow.h"
#include "transactionsoverviewwindow.h"
#include "uitestsupport.h"
#include "watchruleswindow.h"
#include "watchrulestore.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

constexpr int NamedLanguages[] = {LanguageIndex::Portuguese, LanguageIndex::English, LanguageIndex::Dutch};

bool IsInteractive(const QAccessibleInterface& aNode)
{
    switch (aNode.role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Slider: return true;
    default: break;
    }
    // Drawn as labels or frames, used with the mouse: the clock tiles, the circles, the frames.
    const QObject* object = aNode.object();
    return qobject_cast<const TClockTile*>(object) || qobject_cast<const TClockCircle*>(object)
           || qobject_cast<const TClockFrame*>(object);
}

// What a screen reader says a control is. On Linux Qt gives a combo box its current item as its
// name and names it through its label instead (the "labelled by" relation of a buddy label).
QString NameOf(const QAccessibleInterface& aNode)
{
    if (aNode.role() != QAccessible::ComboBox)
        return aNode.text(QAccessible::Name).trimmed();
    for (const auto& [label, relation] : aNode.relations(QAccessible::Label)) {
        const QString name = label->text(QAccessible::Name).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// Where a node sits, by the object names (or classes) from the window down.
QString PathOf(const QAccessibleInterface& aNode)
{
    QStringList parts;
    for (const QObject* object = aNode.object(); object != nullptr; object = object->parent())
        parts.prepend(object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                     : object->objectName());
    return parts.join(QLatin1Char('/'));
}

struct TWalk
{
    QStringList Unnamed;
    QStringList Undescribed;
    QStringList Named; // "name" of every interactive control seen, to look for some by name
    int Interactive = 0;
};

void Walk(QAccessibleInterface* aNode, TWalk& aWalk)
{
    for (int i = 0; i < aNode->childCount(); ++i) {
        QAccessibleInterface* child = aNode->child(i);
        if (child == nullptr || child->state().invisible || child->state().disabled)
            continue;
        if (IsInteractive(*child)) {
            ++aWalk.Interactive;
            const QString name = NameOf(*child);
            if (name.isEmpty())
                aWalk.Unnamed << PathOf(*child);
            if (child->text(QAccessible::Description).trimmed().isEmpty())
                aWalk.Undescribed << PathOf(*child);
            aWalk.Named << name;
        }
        // A list's rows and cells, a combo box's items are its content, not controls of their own.
        const QAccessible::Role role = child->role();
        if (role != QAccessible::Table && role != QAccessible::List && role != QAccessible::Tree
            && role != QAccessible::ComboBox)
            Walk(child, aWalk);
    }
}

TWalk WalkWindow(QWidget& aWindow)
{
    aWindow.show();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&aWindow);
    TWalk walk;
    if (root != nullptr)
        Walk(root, walk);
    return walk;
}

// Walks the window in each language (aWindowIn gives it in that language) and expects among the
// names it finds those given for that language.
struct TExpected
{
    int Language;
    const char* Name;
};

void ExpectNamed(const char* aWindowName, const std::function<QWidget&(int aLanguage)>& aWindowIn,
                 std::initializer_list<TExpected> aExpected = {})
{
    for (int language : NamedLanguages) {
        const TWalk walk = WalkWindow(aWindowIn(language));
        EXPECT_GT(walk.Interactive, 0) << aWindowName;
        EXPECT_TRUE(walk.Unnamed.isEmpty())
            << aWindowName << " in language " << language << ": no name for " << walk.Unnamed.join(", ").toStdString();
        EXPECT_TRUE(walk.Undescribed.isEmpty()) << aWindowName << " in language " << language << ": no description for "
                                                << walk.Undescribed.join(", ").toStdString();
        for (const TExpected& expected : aExpected) {
            if (expected.Language != language)
                continue;
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(expected.Name)))
                << aWindowName << ": no control named " << expected.Name << " among " << walk.Named.join(", ").toStdString();
        }
    }
}

// A window that switches language in place: aSwitch puts it in one.
template <typename TWindow, typename TSwitch>
std::function<QWidget&(int)> Switching(TWindow& aWindow, TSwitch aSwitch)
{
    return [&aWindow, aSwitch](int aLanguage) -> QWidget& {
        aSwitch(aLanguage);
        return aWindow;
    };
}

using AccessibleNames = UiTestWithDataHome;

// Logged in and following clock 3 in the first frame: the tiles, the sub-buyer buttons, a typed
// amount asked for and a notice waiting for its OK are all in sight.
TEST_F(AccessibleNames, MainWindowFollowingAClock)
{
    FakeClockEngine* fake = nullptr;
    TfrmMain window(FakeEngineWindowOptions(fake));
    ASSERT_NE(fake, nullptr);
    TClockInfo& clock = fake->Clock(3);
    clock.BuyerID = "412";
    clock.Subnumbers = "4121|(4122)";
    clock.LotNumber = 11;
    fake->LoggedIn = true;
    fake->NotifyAll(NotifyCode::LoggedIn, true);
    fake->SetClockActive(3, "MATOSINHOS", true);
    fake->SetClockActive(5, "PENICHE", true);
    ASSERT_TRUE(DropClockTile(*window.Clock1(), 3));
    window.Clock1()->RequestAmount(10000, 12);
    window.NoticeLine()->Add([](int) { return QStringLiteral("notice"); });

    ExpectNamed("main window", Switching(window, [fake](int aLanguage) { fake->SetLanguage(aLanguage); }),
                {{LanguageIndex::Portuguese, "Comprador 4121"},
                 {LanguageIndex::Portuguese, "Quadro 1: relógio 3"},
                 {LanguageIndex::Portuguese, "Quadro 2: sem relógio"},
                 {LanguageIndex::Portuguese, "Relógio 5"},
                 {LanguageIndex::Portuguese, "Número do relógio 3"},
                 {LanguageIndex::English, "Buyer 4121"},
                 {LanguageIndex::English, "Frame 1: clock 3"},
                 {LanguageIndex::Dutch, "Koper 4121"},
                 {LanguageIndex::Dutch, "Vak 2: geen klok"}});
    // The frame says so when it no longer shows the clock.
    fake->SetLanguage(LanguageIndex::Portuguese);
    window.Clock1()->AssignClock(0);
    EXPECT_EQ(window.Clock1()->accessibleName(), "Quadro 1: sem relógio");
}

// Over the real engine, before login: the watch button and the auto-buy bar.
TEST_F(AccessibleNames, MainWindowWithTheWatchList)
{
    TMainWindowOptions options;
    options.ShowNewsletter = false;
    options.CreateEngine = QuietClockEngine;
    TfrmMain window(std::move(options));
    ASSERT_NE(window.WatchButton(), nullptr);
    ExpectNamed("main window with the watch list",
                Switching(window, [&window](int aLanguage) { window.Engine()->Operations().SetLanguage(aLanguage); }),
                {{LanguageIndex::Portuguese, "Lotes a vigiar"}, {LanguageIndex::Portuguese, "Quadro 2: sem relógio"}});
    EXPECT_FALSE(window.WatchButton()->accessibleDescription().isEmpty());
}

TEST_F(AccessibleNames, SecondaryWindows)
{
    FakeClockEngine engine;
    TfrmLogin login;
    ExpectNamed("login window",
                Switching(login,
                          [&](int aLanguage) {
                              engine.Lang = aLanguage;
                              login.LoadFromEngine(&engine, {});
                          }),
                {{LanguageIndex::Portuguese, "Senha"}, {LanguageIndex::English, "Password"}});

    TfrmSettings settings;
    ExpectNamed("settings", Switching(settings, [&](int aLanguage) { settings.SetLanguage(aLanguage); }),
                {{LanguageIndex::Portuguese, "Tecla F3"}, {LanguageIndex::Dutch, "Toets F3"}});

    // An order of at most some boxes a lot, until a day: every part of the order is in use.
    TWatchRuleStore store;
    TWatchRulesWindow rules(store, LanguageIndex::Portuguese);
    rules.cbUnit->setCurrentIndex(TWatchRulesWindow::UnitBoxes);
    rules.cbAmountKind->setCurrentIndex(TWatchRulesWindow::AmountBoxes);
    rules.cbPeriod->setCurrentIndex(TWatchRulesWindow::PeriodUntil);
    ExpectNamed("watch rules", Switching(rules, [&](int aLanguage) { rules.SwitchLanguage(aLanguage); }),
                {{LanguageIndex::English, "Boxes per lot"},
                 {LanguageIndex::English, "Order in"},
                 {LanguageIndex::Portuguese, "Caixas por lote"},
                 {LanguageIndex::Dutch, "Laatste dag"}});

    // These take their language when they are made.
    std::unique_ptr<QWidget> window;
    const auto made = [&window](auto aMake) {
        return [&window, aMake](int aLanguage) -> QWidget& {
            window = aMake(aLanguage);
            return *window;
        };
    };
    ExpectNamed("history", made([](int aLanguage) { return std::make_unique<TfrmTransactionsOverview>(aLanguage); }),
                {{LanguageIndex::Portuguese, "ESPÉCIE"}, {LanguageIndex::Portuguese, "De"}});
    ExpectNamed("market", made([this](int aLanguage) {
                    return std::make_unique<TfrmMarket>(home.filePath(QStringLiteral("market.db")), aLanguage);
                }),
                {{LanguageIndex::English, "Sales by species"}});
    ExpectNamed("consent question", made([](int aLanguage) {
                    return std::unique_ptr<QWidget>(
                        AutoBuyConsent::NewQuestionBox(nullptr, AutoBuyConsent::Question(aLanguage), aLanguage).release());
                }));
}

} // namespace
