/*
 * Shows the auto-buy strip's state and its arm or disarm button. Refresh rebuilds both whenever
 * the arming flips, the rule store changes or the language is switched. It reads only two inputs:
 * the arming flag and how many rules IsArmable accepts. An armed flag with no armable rules is
 * shown as disarmed. Arming goes through the buyer's consent; disarming never asks.
 */
#include "autobuybar.h"

#include "accessiblenames.h"
#include "autobuyarming.h"
#include "autobuyconsent.h"
#include "plaintext.h"
#include "watchlanguage.h"
#include "watchrulestore.h"

#include <QHBoxLayout>
#include <QStyle>

namespace {

constexpr char AutoBuyBarContext[] = "AutoBuy";

// The [look="armed"] selectors match the dynamic property Refresh sets, giving the armed bar a
// thick red border and a red label.
constexpr char BarSheet[] = R"(
TAutoBuyBar { background-color: black; border: 1px solid yellow; }
TAutoBuyBar[look="armed"] { border: 2px solid red; }
QLabel#lblAutoBuyState { color: white; font-size: 14px; font-weight: bold; }
TAutoBuyBar[look="armed"] QLabel#lblAutoBuyState { color: red; }
)";

} // namespace

TAutoBuyBar::TAutoBuyBar(TAutoBuyArming& aArming, TWatchRuleStore& aStore, int aLanguage, QWidget* aParent)
    : QFrame(aParent), mArming(aArming), mStore(aStore), mLanguage(aLanguage)
{
    setObjectName(QStringLiteral("AutoBuyBar"));
    setStyleSheet(QString::fromLatin1(BarSheet));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    lblState = PlainText::NewLabel(this);
    lblState->setObjectName(QStringLiteral("lblAutoBuyState"));
    btnArm = new QPushButton(this);
    btnArm->setObjectName(QStringLiteral("btnArm"));
    btnArm->setFocusPolicy(Qt::NoFocus); // the function keys stay with the clocks
    row->addWidget(lblState, 1);
    row->addWidget(btnArm);
    connect(btnArm, &QPushButton::clicked, this, &TAutoBuyBar::ButtonClick);
    connect(&mArming, &TAutoBuyArming::ArmedChanged, this, &TAutoBuyBar::Refresh);
    connect(&mStore, &TWatchRuleStore::RulesChanged, this, &TAutoBuyBar::Refresh);
    // Runs once here so the bar shows its state before any signal arrives.
    Refresh();
}

void TAutoBuyBar::SwitchLanguage(int aLanguage)
{
    mLanguage = aLanguage;
    Refresh();
}

int TAutoBuyBar::ArmableRules() const
{
    int count = 0;
    for (const TWatchRule& rule : mStore.Rules())
        count += IsArmable(rule) ? 1 : 0;
    return count;
}

// When disarmed with no armable rules a click does nothing, and consent is asked only when there
// is something to arm.
void TAutoBuyBar::ButtonClick()
{
    if (mArming.IsArmed())
        mArming.Disarm();
    else if (ArmableRules() > 0 && AutoBuyConsent::Obtain(window(), mLanguage))
        mArming.Arm();
}

void TAutoBuyBar::Refresh()
{
    const int rules = ArmableRules();
    // Example: armed but with 0 armable rules, the label reads "No auto-buy rules" and the "Arm"
    // button is disabled, because both armed and rules > 0 are false.
    const bool armed = mArming.IsArmed() && rules > 0;
    auto t = [this](const char* aSource) { return WatchLanguage::Text(mLanguage, AutoBuyBarContext, aSource); };
    if (armed)
        lblState->setText(t(QT_TRANSLATE_NOOP("AutoBuy", "AUTO-BUY ARMED: %1 rule(s) buy by themselves")).arg(rules));
    else if (rules > 0)
        lblState->setText(t(QT_TRANSLATE_NOOP("AutoBuy", "Auto-buy disarmed (%1 rule(s))")).arg(rules));
    else
        lblState->setText(t(QT_TRANSLATE_NOOP("AutoBuy", "No auto-buy rules")));
    btnArm->setText(armed ? t(QT_TRANSLATE_NOOP("AutoBuy", "Disarm (Esc)")) : t(QT_TRANSLATE_NOOP("AutoBuy", "Arm")));
    btnArm->setEnabled(armed || rules > 0);
    // Applied on every refresh so the accessible description follows a language switch.
    AccessibleNames::Apply(
        [this](const char* aSource) { return WatchLanguage::Text(mLanguage, "AutoBuyAccessible", aSource); },
        {{btnArm, nullptr, nullptr,
          QT_TRANSLATE_NOOP("AutoBuyAccessible", "Arms or disarms every auto-buy rule at once; Esc disarms them anywhere")}});
    setProperty("look", armed ? "armed" : "plain");
    // The sheet reads properties when a widget is polished: polish again for the new look.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(lblState)}) {
        style()->unpolish(widget);
        style()->polish(widget);
    }
}
