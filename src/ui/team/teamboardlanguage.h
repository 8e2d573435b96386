// The texts of the office's view in Nederlands, English and Portuguese, from this library's own
// tables (":/i18n/quayteamboard_<nl|en|pt>"), so the view speaks the desk's language in the desk
// and the board's own in quayboard, whatever translator the application has installed.
#pragma once

#include <QString>

namespace TeamBoardLanguage {

// An index outside 1..3 counts as Portuguese, the default.
int Normalised(int aLanguage);

// The text for aSource (marked with QT_TRANSLATE_NOOP in aContext) in aLanguage; aSource itself
// when the table has none.
QString Text(int aLanguage, const char* aContext, const char* aSource);

} // namespace TeamBoardLanguage
