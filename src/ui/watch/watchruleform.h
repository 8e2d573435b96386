// TWatchRuleForm: what the rules window's editor holds, as typed, and the one place that reads it
// into a rule. Reading gives the rule, or the first thing wrong with the form as a source text of
// the window's translation context, so the window says it in the buyer's language.
#pragma once

#include "watchrule.h"

#include <QDate>
#include <QString>

#include <optional>

struct TWatchRuleForm
{
    QString Name, Species, Size, Quality, Presentation, Vessel, Auction;
    QString Limit;
    int Unit = 0;       // TWatchRulesWindow::TUnitChoice
    QString Total;
    int AmountKind = 0; // TWatchRulesWindow::TAmountChoice
    int Boxes = 1;
    int Period = 0;     // TWatchRulesWindow::TPeriodChoice
    QDate Until;
    QString Budget;
    bool LastBoxMayPass = false;
    QString SubBuyer;
    bool Active = false;
    bool AutoBuy = false;
};

struct TWatchRuleReading
{
    std::optional<TWatchRule> Rule;
    const char* Error = nullptr; // untranslated; set when Rule is not
};

// Reads aForm into a rule. aLoaded is the order the editor was loaded with: an order until a date
// keeps its first day, and a day that has passed is refused unless the rule already had it.
TWatchRuleReading ReadWatchRuleForm(const TWatchRuleForm& aForm, const std::optional<TWatchOrder>& aLoaded,
                                    const QDate& aToday);
