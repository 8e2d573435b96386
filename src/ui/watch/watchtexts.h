// The watch list's lines for the selector's message line and the frame: what came where, at what
// limit.
#pragma once

#include "autobuydecision.h"
#include "autobuyer.h"
#include "watchalerts.h"
#include "watchrulefile.h"

#include <QString>

// "Pescada T2 A - clock 2, Lota de Peniche - limit 4.20 - 6 box(es) left"; a coming lot starts
// with "Next: ". aRemaining (OrderRemainingText) is left out when empty.
QString WatchAlertText(const TWatchAlert& aAlert, int aLanguage, const QString& aRemaining = {});
// "AUTO 4.20", or "AUTO 4.20 - 6 box(es) left": the frame's mark of an armed rule that can buy.
QString ArmedLimitText(std::int32_t aLimit, const QString& aRemaining = {});
// "6 box(es) left", "12.5 kg left", "1 lot(s) left"; "order filled" at 0 or below. aRemaining in
// the order's unit (tenths for kilograms). With aShowOverfill (a shared order, which two desks can
// fill at once), below 0 reads "order overfilled by 2 bx".
QString OrderRemainingText(const TWatchOrder& aOrder, std::int64_t aRemaining, int aLanguage,
                           bool aShowOverfill = false);
// "AUTO: no sub-buyer": the frame's mark of an armed rule that could not buy at its limit now.
QString AutoBuyNotReadyText(TAutoBuyReason aReason, int aLanguage);
// "Auto-buy "pescada" bought 10 box(es) at 4.15 on clock 2".
QString AutoBuyBoughtText(const TAutoBuyRecord& aRecord, int aLanguage);
// The buyer's message when an armed rule did not buy at a price that reached its limit.
QString AutoBuyRefusalText(TAutoBuyReason aReason, const QString& aRuleName, int aLanguage);

// What the buyer is told, once, when his rule file could not be used; empty when it could.
QString WatchLoadProblemText(const TWatchLoadResult& aResult, int aLanguage);
// The reason alone, in the buyer's language.
QString WatchProblemText(const TWatchProblem& aProblem, int aLanguage);
// The context-menu entry of a frame's lot and next-lot rows.
QString WatchLotsLikeThisText(int aLanguage);
