/*
 * Words a watch rule file problem in English for the log, from its kind and the values that kind
 * carries.
 */
#include "watchproblem.h"

QString TWatchProblem::English() const
{
    switch (Kind) {
    case TKind::None: return {};
    case TKind::NotRead: return Detail;
    case TKind::BinaryData: return QStringLiteral("the file holds binary data");
    case TKind::NoCount: return QStringLiteral("[WATCH] Rules= is missing or no count");
    case TKind::TooManyRules:
        // Qt's arg fills every %1 with the same value, so Count 120 and Value "100" give
        // "Rules=120: the file holds 120 rules; at most 100 are read".
        return QStringLiteral("[WATCH] Rules=%1: the file holds %1 rules; at most %2 are read").arg(Count).arg(Value);
    case TKind::MissingRule: return QStringLiteral("[%1] is missing").arg(Section);
    case TKind::LimitNoPrice: return QStringLiteral("[%1] Limit=%2 is no price").arg(Section, Value);
    case TKind::AmountNoBoxes: return QStringLiteral("[%1] Amount= is neither boxes nor ALL").arg(Section);
    case TKind::SubBuyerNoNumber: return QStringLiteral("[%1] SubBuyer= is no number").arg(Section);
    case TKind::SwitchNotZeroOne: return QStringLiteral("[%1] AutoBuy= and Active= must be 0 or 1").arg(Section);
    case TKind::NoOrder: return QStringLiteral("[%1] Order= and Total= name no order").arg(Section);
    case TKind::OrderFieldUnreadable:
        return QStringLiteral("[%1] LastBoxMayPass=, Since= or Until= is not readable").arg(Section);
    case TKind::BudgetNoAmount: return QStringLiteral("[%1] Budget=%2 is no amount").arg(Section, Value);
    // Other, like NotRead, has nothing to format and returns the English text it was built with.
    case TKind::Other: break;
    }
    return Detail;
}
