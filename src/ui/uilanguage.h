// The three translation tables (1 Nederlands, 2 English, 3 Portuguese) built from the .ts files
// of src/ui/translations. Each window keeps its own language and asks for its texts in it, so the
// login window can switch by itself; Activate swaps the application-wide translator, which the
// standard dialogs and message boxes follow.
#pragma once

#include <QString>

namespace UiLanguage {

// An index outside 1..3 counts as Portuguese, the default.
int Normalised(int aLanguage);

// The text for aSource in aContext in aLanguage; aSource itself when the table has none.
QString Text(int aLanguage, const char* aContext, const char* aSource, const char* aDisambiguation = nullptr);

// Installs aLanguage's tables application-wide (the new one before the old one goes) and sends
// every window a language-change event. Does nothing when aLanguage is already active.
void Activate(int aLanguage);
int Active();

// Where Qt's own translations are read from (Debian's qt6-translations-l10n installs them there).
QString QtTranslationsFolder();
// How many of Qt's catalogues for aLanguage were found and are installed with it.
int QtCatalogueCount(int aLanguage);

} // namespace UiLanguage
