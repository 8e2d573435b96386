/*
 * Finds the version record embedded in a program file and splits it into items. ReadItems streams
 * the file in chunks, searches the buffer for the marker from RecordMarker and hands the bytes
 * after a hit to ParseRecord, which answers with a finished record, a record still cut off by the
 * buffer end, or no record. A cut-off record keeps the buffer from its marker until more data
 * arrives; a rejected one resumes the search one byte further on. ReadVersionInfo copies a found
 * record into the properties.
 */
#include "versioninfo.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <array>

namespace {

// The marker XOR-ed with a key that the compiler cannot fold away, so the plain marker never
// appears in the reader's own code or data.
constexpr std::array<unsigned char, 16> ScrambledMarker = {
    0x7F ^ 0xA5, 'Q' ^ 0xA5, 'U' ^ 0xA5, 'A' ^ 0xA5, 'Y' ^ 0xA5, 'V' ^ 0xA5, 'E' ^ 0xA5, 'R' ^ 0xA5,
    'S' ^ 0xA5,  'I' ^ 0xA5, 'O' ^ 0xA5, 'N' ^ 0xA5, 'R' ^ 0xA5, 'E' ^ 0xA5, 'C' ^ 0xA5, 0x01 ^ 0xA5};
volatile unsigned char MarkerKey = 0xA5;

// A record is small; anything longer is not one of ours.
constexpr qsizetype MaxRecordSize = 8192;
constexpr qint64 ChunkSize = 1 << 20;

// The order fixes each item's index in ReadItems' result, which ReadVersionInfo maps as 0 to 9;
// the language name follows as 10.
const char* const ItemNames[] = {"FileVersion",  "FileDescription",  "LegalCopyright", "Comments",
                                 "CompanyName",  "InternalName",     "LegalTrademarks",
                                 "OriginalFilename", "ProductName", "ProductVersion"};

bool IsHex(QByteArrayView aText)
{
    for (char c : aText) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

enum class ParseResult { Record, NeedMore, Invalid };

// Parses the record that starts right after a marker. aItems is filled only on success.
ParseResult ParseRecord(QByteArrayView aText, bool aAtEnd, QStringList& aItems)
{
    // The blank line must fall within the first MaxRecordSize bytes: without it, a shorter text
    // with more file to come asks for more, while 8192 bytes or the file's end make the candidate
    // invalid.
    const qsizetype end = aText.first(qMin(aText.size(), MaxRecordSize)).indexOf("\n\n");
    if (end < 0)
        return (aText.size() < MaxRecordSize && !aAtEnd) ? ParseResult::NeedMore : ParseResult::Invalid;

    const QList<QByteArray> lines = aText.first(end).toByteArray().split('\n');
    if (lines.isEmpty() || lines.first() != "1")
        return ParseResult::Invalid;

    QHash<QByteArray, QString> values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        // Rejects a line without "=" or with an empty name; a repeated name keeps its last value,
        // as QHash::insert replaces.
        if (eq <= 0)
            return ParseResult::Invalid;
        values.insert(lines[i].left(eq), QString::fromUtf8(lines[i].mid(eq + 1)));
    }

    // Without a translation entry the record counts as absent, like a resource without one.
    const QString translation = values.value("Translation");
    if (translation.size() != 8 || !IsHex(translation.toLatin1()))
        return ParseResult::Invalid;

    QStringList items;
    for (const char* name : ItemNames)
        items.append(values.contains(name) ? values.value(name) : TOrvo_VersionInfo_V100::Missing);
    // The first four digits are the language id: "0413" becomes 0x0413, for which LanguageName
    // returns "Dutch (Netherlands)".
    items.append(TOrvo_VersionInfo_V100::LanguageName(translation.left(4).toUShort(nullptr, 16)));
    aItems = items;
    return ParseResult::Record;
}

} // namespace

QByteArray TOrvo_VersionInfo_V100::RecordMarker()
{
    QByteArray marker(qsizetype(ScrambledMarker.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < ScrambledMarker.size(); ++i)
        marker[qsizetype(i)] = char(ScrambledMarker[i] ^ MarkerKey);
    return marker;
}

QStringList TOrvo_VersionInfo_V100::ReadItems(const QString& aFileName)
{
    QFile file(aFileName);
    // An empty name or a file that will not open yields an empty list, as does a file without a
    // valid record.
    if (aFileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};

    const QByteArray marker = RecordMarker();
    QByteArray buffer;
    qsizetype searchFrom = 0;
    bool atEnd = false;
    while (!atEnd) {
        const QByteArray chunk = file.read(ChunkSize);
        atEnd = chunk.size() < ChunkSize;
        buffer.append(chunk);

        for (;;) {
            const qsizetype at = buffer.indexOf(marker, searchFrom);
            if (at < 0) {
                // Keep enough of the tail for a marker that straddles two chunks.
                const qsizetype keep = qMin(buffer.size(), marker.size() - 1);
                buffer = buffer.right(keep);
                searchFrom = 0;
                break;
            }
            QStringList items;
            const QByteArrayView record = QByteArrayView(buffer).sliced(at + marker.size());
            const ParseResult result = ParseRecord(record, atEnd, items);
            if (result == ParseResult::Record)
                return items;
            if (result == ParseResult::NeedMore) {
                // The buffer now starts at the marker, so the same record is parsed again whole
                // after the next chunk.
                buffer = buffer.mid(at);
                searchFrom = 0;
                break;
            }
            // Resumes one byte after a rejected marker, so a marker inside the false record is
            // still found.
            searchFrom = at + 1;
        }
    }
    return {};
}

QString TOrvo_VersionInfo_V100::LanguageName(quint16 aLanguageId)
{
    struct Entry
    {
        quint16 id;
        QLocale::Language language;
        QLocale::Territory territory;
    };
    // The languages our programs and their peers are built for, and their near neighbours.
    static const Entry Table[] = {
        {0x0409, QLocale::English, QLocale::UnitedStates}, {0x0809, QLocale::English, QLocale::UnitedKingdom},
        {0x0413, QLocale::Dutch, QLocale::Netherlands},    {0x0813, QLocale::Dutch, QLocale::Belgium},
        {0x0816, QLocale::Portuguese, QLocale::Portugal},  {0x0416, QLocale::Portuguese, QLocale::Brazil},
        {0x0407, QLocale::German, QLocale::Germany},       {0x040C, QLocale::French, QLocale::France},
        {0x0C0A, QLocale::Spanish, QLocale::Spain},        {0x0410, QLocale::Italian, QLocale::Italy},
        {0x0406, QLocale::Danish, QLocale::Denmark},       {0x0414, QLocale::NorwegianBokmal, QLocale::Norway},
    };
    if (aLanguageId == 0)
        return QStringLiteral("Language Neutral");
    for (const Entry& entry : Table) {
        if (entry.id == aLanguageId)
            return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(entry.language),
                                                 QLocale::territoryToString(entry.territory));
    }
    // An id not in the table is printed as four upper-case hex digits: 0x41D gives "Language
    // 0x041D".
    return QStringLiteral("Language 0x%1").arg(QString::number(aLanguageId, 16).toUpper().rightJustified(4, u'0'));
}

void TOrvo_VersionInfo_V100::SetEXEName(const QString& aName)
{
    // A path that is not an existing file clears the name, so ReadItems returns an empty list.
    m_EXEName = QFileInfo(aName).isFile() ? aName : QString();
}

void TOrvo_VersionInfo_V100::ReadVersionInfo()
{
    const QStringList items = ReadItems(m_EXEName);
    // Any result other than the eleven items, including the empty list, leaves every property as
    // it was.
    if (items.size() != 11)
        return;
    m_FileVersion = items[0];
    m_FileDescription = items[1];
    m_LegalCopyright = items[2];
    m_Comments = items[3];
    m_CompanyName = items[4];
    m_InternalName = items[5];
    m_LegalTrademarks = items[6];
    m_OriginalFilename = items[7];
    m_ProductName = items[8];
    m_ProductVersion = items[9];
    m_Language = items[10];
    m_AllItems = items;
}
