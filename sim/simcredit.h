// The buyers' credit lines in one run of quaysim. A real organisation refuses a buy that would
// take a buyer beyond his credit; quaysim does the same, so that a desk meets that refusal before
// it meets a real auction.
//
// What a buyer may spend is the "available" figure the server sends him in its balance message
// (the scenario's "balance", which defaults to its "creditLimit"), less what he has bought in this
// run. The desk starts from the same figure and subtracts the purchases its purchase file holds
// since the last invoice, so both show the same credit left while that file holds only this run's
// purchases. The credit limit itself only colours the desk's credit; nobody is judged against it.
// Amounts are kept in thousandths of a currency unit: a price in hundredths per kilogram times a
// weight in tenths of a kilogram is exact there, so "exactly at the credit" is exact.
#pragma once

#include "simscenario.h"

#include <QByteArray>
#include <QHash>

#include <optional>

// What aBoxes boxes of aBoxWeight tenths of a kilogram cost at aPrice hundredths per kilogram,
// in thousandths of a currency unit; 0 when any of them is 0 or less.
qint64 SimPurchaseThousandths(int aPrice, int aBoxes, int aBoxWeight);

// "0.00": thousandths as currency with two decimals, halves rounded away from zero, as the desk
// shows its credit.
QByteArray SimCurrencyText(qint64 aThousandths);

struct TSimCreditCheck
{
    bool Allowed = true;
    qint64 Cost = 0; // thousandths: what the buy costs
    qint64 Left = 0; // thousandths: credit left before the buy; 0 without a credit line
};

// The judgement itself: a buy is allowed when its cost does not exceed the credit left, so a buy
// of exactly the credit left is allowed and one a cent more is not. Without a line, always allowed.
TSimCreditCheck JudgeSimCredit(std::optional<qint64> aLeftThousandths, qint64 aCostThousandths);

class TSimCreditLines
{
public:
    // A line for every user that the scenario gives a credit figure; the others buy without limit.
    explicit TSimCreditLines(const QList<TSimUser>& aUsers);

    // Credit left now, in thousandths; nullopt for a buyer without a line (or no user at all).
    std::optional<qint64> Left(const QByteArray& aLogin) const;
    TSimCreditCheck Judge(const QByteArray& aLogin, qint64 aCostThousandths) const;
    // A sale to aLogin: its cost comes off his line.
    void Spend(const QByteArray& aLogin, qint64 aCostThousandths);

private:
    struct TLine
    {
        qint64 Available = 0; // thousandths, from the scenario
        qint64 Spent = 0;     // thousandths, bought in this run
    };
    QHash<QByteArray, TLine> m_Lines;
};
