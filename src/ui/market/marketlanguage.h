// The texts of the market window and the clock frame's going-price line in Nederlands, English
// and Portuguese, from this library's own tables (":/i18n/quaymarket_<nl|en|pt>"), so every window
// speaks the engine's language whatever translator the application has installed.
#pragma once

#include <QString>

namespace MarketLanguage {

// An index outside 1..3 counts as Portuguese, the default.
int Normalised(int aLanguage);

// The text for aSource (marked with QT_TRANSLATE_NOOP in aContext) in aLanguage; aSource itself
// when the table has none.
QString Text(int aLanguage, const char* aContext, const char* aSource);

} // namespace MarketLanguage
