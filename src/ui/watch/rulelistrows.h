// The rules window's two lists, one row at a time: a rule with its conditions and what its order
// has been given (ordered, period, bought, remaining, spent, average), and one automatic buy of
// the selected order. The texts keep the window's translation context.
#pragma once

#include <QDate>

class QTableWidget;
class TOrderBook;
struct TOrderPurchase;
struct TWatchRule;

namespace RuleListRows {

// Dates as the rest of the program writes them, the same on every machine.
inline constexpr char DateFormat[] = "dd/MM/yyyy";

// Fills row aRow of the rules list with aRule; aBook (may be null) holds its order's progress.
void ShowRule(QTableWidget& aTable, int aRow, const TWatchRule& aRule, const TOrderBook* aBook, const QDate& aToday,
              int aLanguage);
// Fills row aRow of the automatic buys list with aBuy.
void ShowAutoBuy(QTableWidget& aTable, int aRow, const TOrderPurchase& aBuy);

} // namespace RuleListRows
