// The main window's auto-buy strip: always in sight while any rule has auto-buy on, it says
// whether the auto-buys are armed and how many rules that is, with one button to arm (after the
// buyer's consent, once per run) or to disarm them all at once (as Esc does).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

class TAutoBuyArming;
class TWatchRuleStore;

class TAutoBuyBar final : public QFrame
{
    Q_OBJECT

public:
    // aArming and aStore outlive the bar.
    TAutoBuyBar(TAutoBuyArming& aArming, TWatchRuleStore& aStore, int aLanguage, QWidget* aParent = nullptr);

    void SwitchLanguage(int aLanguage);
    // The button: arms after consent when disarmed, disarms when armed.
    void ButtonClick();
    // Rules that would buy when armed.
    int ArmableRules() const;

    QLabel* lblState = nullptr;
    QPushButton* btnArm = nullptr;

private:
    void Refresh();

    TAutoBuyArming& mArming;
    TWatchRuleStore& mStore;
    int mLanguage;
};
