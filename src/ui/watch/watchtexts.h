// The watch list's lines for the selector's message line and the frame: what came where, at what
// limit.
#pragma once

#include "autobuydecision.h"
#include "autobuyer.h"
#include "watchalerts.h"
#include "watchrulefile.h"

#include <QString>

// "Pescada T2 A - clock 2, Lota de Peniche - limit 4.20"; a coming lot starts with "Next: ".
QString WatchAlertText(const TWatchAlert& aAlert, int aLanguage);
// "AUTO 4.20": the frame's mark of an armed rule on its lot.
QString ArmedLimitText(std::int32_t aLimit);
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
