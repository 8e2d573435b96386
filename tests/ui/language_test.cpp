// The program's language reaches Qt's own dialogs, and the program finds its data files where
// the package installs them or, in a build tree, beside itself.
#include "datafiles.h"
#include "uilanguage.h"
#include "uitestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The cases end on Portuguese a second time, after Dutch and English, so switching back to a
// language already loaded must still take effect.
TEST(QtDialogLanguage, FollowsTheProgramsLanguageBothWays)
{
    struct TCase
    {
        int Language;
        const char* Save;
        const char* Landscape;
    };
    const TCase cases[] = {
        {LanguageIndex::Portuguese, "&Gravar", "Paisagem"},
        {LanguageIndex::Dutch, "Op&slaan", "Landschap"},
        {LanguageIndex::English, "&Save", "Landscape"},
        {LanguageIndex::Portuguese, "&Gravar", "Paisagem"},
    };
    for (const TCase& c : cases) {
        UiLanguage::Activate(c.Language);
        // Qt's own contexts are used here, so the texts come from Qt's catalogues and not from the
        // program's.
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QString::fromUtf8(c.Save)) << c.Language;
        EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Landscape"), QString::fromUtf8(c.Landscape))
            << c.Language;
    }
    // On failure, the message names the folder where the Qt catalogues were looked for.
    EXPECT_GE(UiLanguage::QtCatalogueCount(LanguageIndex::Dutch), 1) << UiLanguage::QtTranslationsFolder().toStdString();
    EXPECT_GE(UiLanguage::QtCatalogueCount(LanguageIndex::Portuguese), 1);
}

TEST(ProgramDataFiles, InstalledUnderShareElseBesideTheProgram)
{
    struct TCase
    {
        const char* Name;
        QStringList Present;
        const char* Expected;
    };
    const TCase cases[] = {
        {"installed", {"share/quaydesk/web.gif", "bin/web.gif"}, "share/quaydesk/web.gif"},
        {"build tree", {"bin/web.gif"}, "bin/web.gif"},
        {"missing", {}, "bin/web.gif"},
    };
    for (const TCase& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // bin always exists, because ProgramDataFile is given that folder as the program's place.
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        for (const QString& present : c.Present) {
            QDir(root.path()).mkpath(QFileInfo(root.filePath(present)).path());
            QFile file(root.filePath(present));
            // Opening for writing creates an empty file; only the file's presence counts.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // In the missing case the path beside the program is still returned. share/quaydesk is
        // looked for under the folder above bin.
        EXPECT_EQ(ProgramDataFile(root.filePath(QStringLiteral("bin")), QStringLiteral("web.gif")),
                  root.filePath(QString::fromLatin1(c.Expected)))
            << c.Name;
    }
}

} // namespace
