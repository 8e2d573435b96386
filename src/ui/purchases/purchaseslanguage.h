// The captions of the purchases frame, the history window and the report in Nederlands, English
// and Portuguese, from this library's own translation tables (":/i18n/quaypurchases_<nl|en|pt>").
// Each window asks in its own language, so the frame follows the engine's language notification
// whatever translator the application has installed.
#pragma once

#include <QLocale>
#include <QString>

namespace PurchasesLanguage {

// An index outside 1..3 counts as Portuguese, the default.
int Normalised(int aLanguage);

// The text for aSource (marked with QT_TRANSLATE_NOOP in aContext) in aLanguage; aSource itself
// when the table has none.
QString Text(int aLanguage, const char* aContext, const char* aSource);

// The locale of aLanguage, for what Qt's own widgets name by themselves (the calendar's months
// and days).
QLocale Locale(int aLanguage);

} // namespace PurchasesLanguage
