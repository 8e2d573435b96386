// The watch list's texts in Nederlands, English and Portuguese, from this library's own tables
// (":/i18n/quaywatch_<nl|en|pt>"), so its windows follow the engine's language whatever
// translator the application has installed.
#pragma once

#include <QString>

namespace WatchLanguage {

// An index outside 1..3 counts as Portuguese, the program's default.
int Normalised(int aLanguage);
// The text for aSource (marked with QT_TRANSLATE_NOOP in aContext) in aLanguage; aSource itself
// when the table has none.
QString Text(int aLanguage, const char* aContext, const char* aSource);
// True when aLanguage's table has its own text for aSource (English may repeat the source).
bool HasText(int aLanguage, const char* aContext, const char* aSource);

} // namespace WatchLanguage
