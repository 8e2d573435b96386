// Reads the version record that the build embeds in each of our program files
// (cmake/QuayVersion.cmake) and offers its items as properties.
//
// The record is a byte block somewhere in the file:
//   16-byte marker, then UTF-8 lines ending in "\n":
//   "1"                      record format
//   "Translation=041304E4"   language id and code page, four hex digits each (required)
//   "FileVersion=0.1.0.0"    one "Name=Value" line per item present
//   ""                       an empty line ends the record
// The reader never holds the marker as one contiguous constant, so a program that links the
// reader but carries no record is not mistaken for one that does.
#pragma once

#include <QString>
#include <QStringList>

class TOrvo_VersionInfo_V100
{
public:
    // The text of an item that the record does not hold.
    static inline const QString Missing = QStringLiteral("LEEG");

    // The eleven items in order (the ten named items, then the language name); empty when the
    // file holds no valid record.
    static QStringList ReadItems(const QString& aFileName);
    // The language name for a Windows-style language id, e.g. 0x0413 "Dutch (Netherlands)".
    static QString LanguageName(quint16 aLanguageId);
    // The record's marker; built at run time (see above).
    static QByteArray RecordMarker();

    const QString& EXEName() const { return m_EXEName; }
    // Takes aName only when it names an existing file; otherwise EXEName becomes empty.
    void SetEXEName(const QString& aName);

    const QString& FileVersion() const { return m_FileVersion; }
    const QString& FileDescription() const { return m_FileDescription; }
    const QString& LegalCopyright() const { return m_LegalCopyright; }
    const QString& Comments() const { return m_Comments; }
    const QString& CompanyName() const { return m_CompanyName; }
    const QString& InternalName() const { return m_InternalName; }
    const QString& LegalTrademarks() const { return m_LegalTrademarks; }
    const QString& OriginalFilename() const { return m_OriginalFilename; }
    const QString& ProductName() const { return m_ProductName; }
    const QString& ProductVersion() const { return m_ProductVersion; }
    const QString& Language() const { return m_Language; }
    const QStringList& AllItems() const { return m_AllItems; }

    void SetFileVersion(const QString& aValue) { m_FileVersion = aValue; }
    void SetFileDescription(const QString& aValue) { m_FileDescription = aValue; }
    void SetLegalCopyright(const QString& aValue) { m_LegalCopyright = aValue; }
    void SetComments(const QString& aValue) { m_Comments = aValue; }
    void SetCompanyName(const QString& aValue) { m_CompanyName = aValue; }
    void SetInternalName(const QString& aValue) { m_InternalName = aValue; }
    void SetLegalTrademarks(const QString& aValue) { m_LegalTrademarks = aValue; }
    void SetOriginalFilename(const QString& aValue) { m_OriginalFilename = aValue; }
    void SetProductName(const QString& aValue) { m_ProductName = aValue; }
    void SetProductVersion(const QString& aValue) { m_ProductVersion = aValue; }
    void SetLanguage(const QString& aValue) { m_Language = aValue; }
    void SetAllItems(const QStringList& aValue) { m_AllItems = aValue; }

    // Reads EXEName and fills every property; without a record the properties keep their values.
    void ReadVersionInfo();

private:
    QString m_EXEName;
    QString m_FileVersion;
    QString m_FileDescription;
    QString m_LegalCopyright;
    QString m_Comments;
    QString m_CompanyName;
    QString m_InternalName;
    QString m_LegalTrademarks;
    QString m_OriginalFilename;
    QString m_ProductName;
    QString m_ProductVersion;
    QString m_Language;
    QStringList m_AllItems;
};
