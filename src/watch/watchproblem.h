// Why a watch rule file could not be used: a kind and its values, so that the window words it in
// the buyer's language while the log keeps English. New checks may still assign an English text
// (it becomes TKind::Other) until they get a kind of their own.
#pragma once

#include <QString>

#include <utility>

struct TWatchProblem
{
    enum class TKind {
        None,
        NotRead,          // the file could not be read; Detail: the system's words
        BinaryData,
        NoCount,          // [WATCH] Rules= missing or no number
        TooManyRules,     // Count: what Rules= says; Value: the most that are read
        MissingRule,      // Section
        LimitNoPrice,     // Section, Value
        AmountNoBoxes,    // Section
        SubBuyerNoNumber, // Section
        SwitchNotZeroOne, // Section: AutoBuy= or Active= not 0 or 1
        NoOrder,          // Section: Order= or Total= names no order
        OrderFieldUnreadable, // Section: LastBoxMayPass=, Since= or Until= not readable
        BudgetNoAmount,   // Section, Value
        Other,            // Detail: worded in English only
    };
    TKind Kind = TKind::None;
    QString Section; // "RULE3"
    QString Value;
    int Count = 0;
    QString Detail;

    TWatchProblem() = default;
    TWatchProblem(TKind aKind, QString aSection = {}, QString aValue = {}, int aCount = 0)
        : Kind(aKind), Section(std::move(aSection)), Value(std::move(aValue)), Count(aCount) {}
    // A problem worded in English only.
    TWatchProblem(const QString& aEnglish) : Kind(TKind::Other), Detail(aEnglish) {}

    bool IsNone() const { return Kind == TKind::None; }
    QString English() const;
};
