/*
 * Fills one row of the watch-rule list from a rule, its effective order and the order book's
 * progress, and one row of the auto-buy list from a purchase. All texts go through the WatchRules
 * translation context. ShowRule fills the order cells only when the rule has an effective order,
 * and the progress cells only when a book is given. It then colours the cells: red for AUTO, pink
 * for an ended period, and grey for inactive, filled or ended rules and for "any" conditions.
 */
#include "rulelistrows.h"

#include "creditamount.h"
#include "orderbook.h"
#include "watchlanguage.h"
#include "watchrulefile.h"
#include "watchruleswindow.h"

#include <QTableWidget>

#include <algorithm>

namespace {

constexpr char RuleRowsContext[] = "WatchRules";

using TColumn = TWatchRulesWindow::TColumn;

// Thousandths of the currency as the buyer reads money: "123.46".
QString MoneyText(TThousandths aAmount)
{
    // Negative amounts show as zero; adding 5 and dividing by 10 rounds thousandths to the nearest
    // cent, so 123456 becomes 12346 cents.
    return QString::fromLatin1(FormatCreditCents((std::max<TThousandths>(aAmount, 0) + 5) / 10));
}

// aAmount in aUnit's counting without the unit: "40", "12.5" (tenths for kilograms).
QString UnitNumberText(TWatchOrder::TUnit aUnit, std::int64_t aAmount)
{
    if (aUnit != TWatchOrder::TUnit::Kilograms)
        return QString::number(aAmount);
    // Tenths: whole kilograms without a decimal, the rest with one.
    return aAmount % 10 == 0 ? QString::number(aAmount / 10) : QString::number(double(aAmount) / 10.0, 'f', 1);
}

QString Text(int aLanguage, const char* aSource)
{
    return WatchLanguage::Text(aLanguage, RuleRowsContext, aSource);
}

// The same with the unit: "40 cx", "12.5 kg", "2 lotes".
QString UnitAmountText(int aLanguage, TWatchOrder::TUnit aUnit, std::int64_t aAmount)
{
    auto T = [aLanguage](const char* aSource) { return Text(aLanguage, aSource); };
    switch (aUnit) {
    case TWatchOrder::TUnit::Kilograms:
        return T(QT_TRANSLATE_NOOP("WatchRules", "%1 kg")).arg(UnitNumberText(aUnit, aAmount));
    case TWatchOrder::TUnit::Lots:
        return (aAmount == 1 ? T(QT_TRANSLATE_NOOP("WatchRules", "%1 lot")) : T(QT_TRANSLATE_NOOP("WatchRules", "%1 lots")))
            .arg(aAmount);
    // Boxes leaves the switch and uses the box wording after it.
    case TWatchOrder::TUnit::Boxes: break;
    }
    return (aAmount == 1 ? T(QT_TRANSLATE_NOOP("WatchRules", "%1 box")) : T(QT_TRANSLATE_NOOP("WatchRules", "%1 boxes")))
        .arg(aAmount);
}

} // namespace

namespace RuleListRows {

void ShowRule(QTableWidget& aTable, int aRow, const TWatchRule& aRule, const TOrderBook* aBook, const QDate& aToday,
              int aLanguage)
{
    auto T = [aLanguage](const char* aSource) { return Text(aLanguage, aSource); };
    QString amount;
    // With no amount the cell stays empty; a whole-lot amount shows the translated words,
    // otherwise the box count.
    if (aRule.Amount)
        amount = aRule.Amount->Kind == TWatchAmount::TKind::WholeLot ? T(QT_TRANSLATE_NOOP("WatchRules", "whole lot"))
                                                                      : QString::number(aRule.Amount->Boxes);
    const QString any = T(QT_TRANSLATE_NOOP("WatchRules", "any"));
    // The translated "any" produced here is compared again below to grey those condition cells.
    auto condition = [&any](const QString& aText) { return IsAnyCondition(aText) ? any : aText.trimmed(); };

    // The order and what it has been given.
    QString ordered, period, bought, remaining, spent, average;
    bool filled = false;
    bool ended = false;
    // Without an effective order the six order cells stay empty and the row is never counted as
    // filled or ended.
    if (const std::optional<TWatchOrder> order = EffectiveOrder(aRule)) {
        ordered = UnitAmountText(aLanguage, order->Unit, OrderedInUnit(*order));
        ended = OrderEnded(*order, aToday);
        if (!order->Until)
            period = T(QT_TRANSLATE_NOOP("WatchRules", "today"));
        else
            period = (ended ? T(QT_TRANSLATE_NOOP("WatchRules", "ended %1"))
                            : T(QT_TRANSLATE_NOOP("WatchRules", "until %1")))
                         .arg(order->Until->toString(QString::fromLatin1(RuleListRows::DateFormat)));
        if (aBook != nullptr) {
            const TOrderProgress progress = aBook->Progress(aRule.Id);
            const std::int64_t got = progress.InUnit(order->Unit);
            // Example: ordered 40 boxes and got 43 gives left -3, so the row counts as filled and
            // remaining shows 0, or "overfilled by 3" on a shared rule.
            const std::int64_t left = OrderedInUnit(*order) - got;
            filled = left <= 0;
            // In the unit the ordered column names, so the list stays narrow enough to read at once.
            bought = UnitNumberText(order->Unit, got);
            remaining = UnitNumberText(order->Unit, std::max<std::int64_t>(left, 0));
            if (left < 0 && aRule.Shared) // two desks bought its last boxes at once
                remaining = T(QT_TRANSLATE_NOOP("WatchRules", "overfilled by %1")).arg(UnitNumberText(order->Unit, -left));
            spent = MoneyText(progress.Spent);
            // While AveragePrice is not positive the average cell stays empty.
            if (progress.AveragePrice() > 0)
                average = PriceText(progress.AveragePrice());
        }
        // With a budget the cell reads spent/budget; a dash stands in when spent is empty, as it
        // is when no book was given.
        if (order->Budget)
            spent = (spent.isEmpty() ? QStringLiteral("-") : spent) + QLatin1Char('/')
                    + QString::fromLatin1(FormatCreditCents(*order->Budget));
    }

    // Each text lands in the column of its index, so this order must match the TColumn numbering.
    const QString cells[TWatchRulesWindow::ColumnCount] = {
        aRule.Active ? T(QT_TRANSLATE_NOOP("WatchRules", "on")) : T(QT_TRANSLATE_NOOP("WatchRules", "off")),
        aRule.Name, condition(aRule.Species), condition(aRule.Size), condition(aRule.Quality),
        condition(aRule.Presentation), condition(aRule.Vessel), condition(aRule.Auction),
        aRule.LimitPrice ? PriceText(*aRule.LimitPrice) : QString(), amount,
        aRule.SubBuyer ? QString::number(*aRule.SubBuyer) : QString(),
        aRule.AutoBuy ? QStringLiteral("AUTO") : QString(),
        ordered, period, bought, remaining, spent, average};
    // A filled or ended order stays in the list, greyed, until the buyer deletes it: it is his record.
    const bool greyed = !aRule.Active || filled || ended;
    for (int column = 0; column < TWatchRulesWindow::ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        // Name and auction carry their full text as a tooltip.
        if (column == TColumn::ColName || column == TColumn::ColAuction)
            item->setToolTip(cells[column]);
        // Columns from ColOrdered on hold numbers and align right, which relies on them coming
        // last in TColumn.
        if (column >= TColumn::ColOrdered)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (column == TColumn::ColAutoBuy && aRule.AutoBuy)
            item->setForeground(Qt::red);
        // The checks run in order: an ended period keeps its pink, but in a greyed row the later
        // grey replaces the red of AUTO.
        if (column == TColumn::ColPeriod && ended)
            item->setForeground(QColor(255, 140, 140));
        else if (greyed || (column >= TColumn::ColSpecies && column <= TColumn::ColAuction && cells[column] == any))
            item->setForeground(Qt::gray);
        aTable.setItem(aRow, column, item);
    }
}

void ShowAutoBuy(QTableWidget& aTable, int aRow, const TOrderPurchase& aBuy)
{
    // A lot number of 0 or less leaves the lot cell empty.
    const QString cells[TWatchRulesWindow::BuyColumnCount] = {
        aBuy.Time.toString(QStringLiteral("HH:mm:ss")), QString::number(aBuy.ClockNr),
        aBuy.LotNumber > 0 ? QString::number(aBuy.LotNumber) : QString(), QString::number(aBuy.Boxes),
        PriceText(aBuy.Price)};
    for (int column = 0; column < TWatchRulesWindow::BuyColumnCount; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        // The time aligns left and the numbers align right.
        item->setTextAlignment((column == TWatchRulesWindow::BuyColTime ? Qt::AlignLeft : Qt::AlignRight)
                               | Qt::AlignVCenter);
        aTable.setItem(aRow, column, item);
    }
}

} // namespace RuleListRows
