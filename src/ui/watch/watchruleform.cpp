/*
 * Turns what the editor holds, as typed, into a TWatchRule. The fields are checked in a fixed
 * order and reading stops at the first fault, whose untranslated text goes back to the window to
 * be translated. Names and conditions are trimmed first, then the limit, the order, the sub-buyer
 * and auto-buy are read. ReadOrder fills the rule's order and its per-lot amount from the unit,
 * total, period and budget fields.
 */
#include "watchruleform.h"

#include "watchrulefile.h"
#include "watchruleswindow.h"

#include <algorithm>

namespace {

using TWindow = TWatchRulesWindow;

// The form's order into aRule; the reason when it cannot be read, nullptr when it can.
const char* ReadOrder(const TWatchRuleForm& aForm, const std::optional<TWatchOrder>& aLoaded, const QDate& aToday,
                      TWatchRule& aRule)
{
    const int unit = aForm.Unit;
    if (unit == TWindow::UnitNone) {
        // Only watching: no amount either, or the rule would read as an order for the day.
        aRule.Order.reset();
        aRule.Amount.reset();
        return nullptr;
    }
    TWatchOrder order;
    // Any unit index other than kilograms or lots counts as boxes.
    order.Unit = unit == TWindow::UnitKilograms ? TWatchOrder::TUnit::Kilograms
                 : unit == TWindow::UnitLots    ? TWatchOrder::TUnit::Lots
                                                : TWatchOrder::TUnit::Boxes;
    const QString total = aForm.Total.trimmed();
    bool isNumber = false;
    // Two tests tell the reasons apart, because toLongLong fails both for text that is no number
    // and for a digit string too long for 64 bits. "4.5" gives the whole-number message and "-5"
    // or "0" the above-0 message. Twenty nines are all digits but no number, so they fall to the
    // at-most message.
    const qlonglong value = total.toLongLong(&isNumber);
    const bool allDigits =
        !total.isEmpty() && std::all_of(total.begin(), total.end(), [](QChar c) { return c.isDigit(); });
    if (total.isEmpty())
        return QT_TRANSLATE_NOOP("WatchRules", "Give the order a total, e.g. 40.");
    if (!isNumber && !allDigits)
        return QT_TRANSLATE_NOOP("WatchRules", "The total is a whole number, e.g. 40.");
    if (isNumber && value <= 0)
        return QT_TRANSLATE_NOOP("WatchRules", "The total must be above 0.");
    // This cap check comes before the cast, so the total always fits an int.
    if (!isNumber || value > MaxOrderTotal)
        return QT_TRANSLATE_NOOP("WatchRules", "The total can be at most 1,000,000.");
    order.Total = static_cast<int>(value);
    // The tick counts only for kilograms; for any other unit it is dropped even when set.
    order.LastBoxMayPass = order.Unit == TWatchOrder::TUnit::Kilograms && aForm.LastBoxMayPass;

    if (aForm.Period == TWindow::PeriodUntil) {
        const QDate until = aForm.Until;
        // A day that has passed is refused unless the rule already had it: an ended order stays editable.
        const bool keptDate = aLoaded && aLoaded->Until == until;
        if (until < aToday && !keptDate)
            return QT_TRANSLATE_NOOP("WatchRules", "That day has passed: an order runs until today or a later day.");
        order.Until = until;
        // An order until a date counts from the day it was made; changing it keeps that day.
        order.Since = aLoaded && aLoaded->Until && aLoaded->Since.isValid() ? aLoaded->Since : aToday;
    }

    if (const QString budget = aForm.Budget.trimmed(); !budget.isEmpty()) {
        const std::optional<std::int32_t> hundredths = ParsePriceText(budget);
        // ParsePriceText reads the budget in hundredths. An empty field leaves the order without a
        // budget, and a value of 0 or less is refused.
        if (!hundredths || *hundredths <= 0)
            return QT_TRANSLATE_NOOP("WatchRules", "The budget is an amount above 0, e.g. 500.00, or empty for none.");
        order.Budget = *hundredths;
    }

    // An order in whole lots always takes whole lots, whatever the per-lot choice. For the other
    // units the choice gives a box cap, the whole lot, or no cap.
    if (order.Unit == TWatchOrder::TUnit::Lots)
        aRule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
    else if (aForm.AmountKind == TWindow::AmountBoxes)
        aRule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, aForm.Boxes};
    else if (aForm.AmountKind == TWindow::AmountWholeLot)
        aRule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
    else
        aRule.Amount.reset();
    // Amount and order are written only after every check has passed.
    aRule.Order = order;
    return nullptr;
}

TWatchRuleReading Refused(const char* aReason)
{
    return {std::nullopt, aReason};
}

} // namespace

TWatchRuleReading ReadWatchRuleForm(const TWatchRuleForm& aForm, const std::optional<TWatchOrder>& aLoaded,
                                    const QDate& aToday)
{
    TWatchRule rule;
    rule.Name = aForm.Name.trimmed();
    rule.Species = aForm.Species.trimmed();
    rule.Size = aForm.Size.trimmed();
    rule.Quality = aForm.Quality.trimmed();
    rule.Presentation = aForm.Presentation.trimmed();
    rule.Vessel = aForm.Vessel.trimmed();
    rule.Auction = aForm.Auction.trimmed();
    // With no name, one is made from species, size and quality. If all three are empty as well,
    // the rule is refused.
    if (rule.Name.isEmpty())
        rule.Name = ShortLotText({rule.Species, rule.Size, rule.Quality, {}, {}, {}, {}});
    if (rule.Name.isEmpty())
        return Refused(QT_TRANSLATE_NOOP("WatchRules", "Give the rule a name or a species."));
    if (!aForm.Limit.trimmed().isEmpty()) {
        // A limit is read only when one is typed; text that ParsePriceText cannot read refuses the
        // form.
        rule.LimitPrice = ParsePriceText(aForm.Limit);
        if (!rule.LimitPrice)
            return Refused(QT_TRANSLATE_NOOP("WatchRules", "The limit is no price per kilogram, e.g. 4.20."));
    }
    if (const char* reason = ReadOrder(aForm, aLoaded, aToday, rule))
        return Refused(reason);
    if (const QString sub = aForm.SubBuyer.trimmed(); !sub.isEmpty()) {
        bool ok = false;
        const int number = sub.toInt(&ok);
        // The sub-buyer must be a whole number above 0; an empty field leaves SubBuyer unset.
        if (!ok || number <= 0)
            return Refused(QT_TRANSLATE_NOOP("WatchRules", "The sub-buyer is a number, or empty for the frame's."));
        rule.SubBuyer = number;
    }
    rule.Active = aForm.Active;
    rule.AutoBuy = aForm.AutoBuy;
    // This is checked last, on the values already read. A watch-only rule has no order, so it can
    // never save with auto-buy on.
    if (rule.AutoBuy && (rule.LimitPrice.value_or(0) <= 0 || !rule.Order))
        return Refused(QT_TRANSLATE_NOOP("WatchRules", "Auto-buy needs a limit above 0 and an order."));
    return {rule, nullptr};
}
