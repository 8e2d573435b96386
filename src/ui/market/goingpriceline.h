// The clock frame's going-price line: what the species, size and quality of the lot on the clock
// fetched today on this auction, in one short line in the buyer's language.
#pragma once

#include "marketstore.h"

#include <QString>

// "Today: 3 sales, average 12.40, last 12.10 /kg"; empty when there was no sale yet.
QString GoingPriceLine(const TGoingPrice& aPrice, int aLanguage);
