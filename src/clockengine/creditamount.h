// Credit amounts in whole hundredths: read back from the credit notification's text, weighed
// against a buy, written for the buyer. Integers only, so that the clock frames can weigh the lot
// against the credit on every price step without rounding or cost.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The largest amount of hundredths that ParseCreditCents reads and FormatCreditCents writes
// as it is: the credit engine's own bound, 9e12 currency units.
inline constexpr std::int64_t MaxCreditCents = 900'000'000'000'000;

// A credit amount as the credit notification writes it ("-553.50"; fewer decimals are read too),
// in hundredths. nullopt for any other text and beyond MaxCreditCents: an unreadable credit must
// not be taken for a known one.
std::optional<std::int64_t> ParseCreditCents(QByteArrayView aText);

// How far a buy at aPrice (hundredths per kilogram) of aWeightTenths would take a credit of
// aCreditCents (within MaxCreditCents) below zero, in hundredths rounded up, so that a shortfall
// never reads 0.00; 0 when the credit covers it exactly or more, and for a price or weight of 0 or
// less, which costs nothing.
std::int64_t CreditShortfallCents(std::int32_t aPrice, std::int32_t aWeightTenths, std::int64_t aCreditCents);

// "553.50", "-0.01": '.' as the decimal separator, held within MaxCreditCents either way.
QByteArray FormatCreditCents(std::int64_t aCents);

// An amount of money as the buyer types it, in hundredths: "800", "800,5", "800.50", blanks
// around. nullopt for anything else, a negative amount included.
std::optional<std::int64_t> ParseTypedCents(QByteArrayView aText);
