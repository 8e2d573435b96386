/*
 * Keeps a profile file as a list of parsed lines, each holding its original text, so Serialise
 * writes back every line that was not set exactly as read. Lookups find the first matching section
 * header, then scan its lines up to the next header. Reads go through Snapshot, which parses the
 * file anew each time and treats a read failure as an empty document. Writes parse the file
 * strictly, apply each entry in list order, and replace the file whole.
 */
#include "profilefile.h"

#include "atomicfile.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcProfileFile, "quay.profile")

namespace {

bool SameName(const QByteArray& aLeft, const QByteArray& aRight)
{
    return aLeft.compare(aRight, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QByteArray& aText)
{
    return aText.contains('\n') || aText.contains('\r');
}

// Each refused name would read back as something else: a ']' ends the header early, a key is cut
// at its first '=', a key opening with '[' parses as a header, and a blank name trims to nothing.
void CheckWritable(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aValue)
{
    if (aSection.trimmed().isEmpty() || HasLineBreak(aSection) || aSection.contains(']'))
        throw EProfileError("Profile section name cannot be written: \"" + aSection.toStdString() + "\"");
    if (aKey.trimmed().isEmpty() || HasLineBreak(aKey) || aKey.contains('=') || aKey.trimmed().startsWith('['))
        throw EProfileError("Profile key cannot be written: \"" + aKey.toStdString() + "\"");
    if (HasLineBreak(aValue))
        throw EProfileError("Profile value for \"" + aKey.toStdString() + "\" holds a line break");
}

} // namespace

TProfileDocument TProfileDocument::Parse(const QByteArray& aText)
{
    TProfileDocument document;
    // Only text with a '\n' and no "\r\n" switches to "\n"; empty or mixed text keeps the "\r\n"
    // default.
    if (!aText.contains("\r\n") && aText.contains('\n'))
        document.mLineEnd = "\n"; // keep the convention of a file prepared on this platform

    QList<QByteArray> lines = aText.split('\n');
    // "a=1\n" splits into "a=1" and "", giving one line; "a=1\n\n" keeps one blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line, not an empty line
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        document.mLines.push_back(ParseLine(line));
    }
    return document;
}

TProfileDocument::TLine TProfileDocument::ParseLine(const QByteArray& aText)
{
    TLine line;
    line.Text = aText;
    const QByteArray trimmed = aText.trimmed();
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        line.Kind = TLineKind::Section;
        // For "[Main]" close is 5 and the name is mid(1, 4) = "Main"; without ']' the name runs to
        // the line's end.
        line.Name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return line;
    }
    const qsizetype equals = trimmed.indexOf('=');
    // equals > 0 leaves a line opening with '=' as Other, and ';' marks a comment even when it
    // holds '='; headers are checked first, so "[a=b" is a section.
    if (equals > 0 && !trimmed.startsWith(';')) {
        line.Kind = TLineKind::Entry;
        line.Name = trimmed.left(equals).trimmed();
    }
    return line;
}

QByteArray TProfileDocument::Serialise() const
{
    QByteArray text;
    for (const TLine& line : mLines)
        text += line.Text + mLineEnd;
    return text;
}

qsizetype TProfileDocument::FindSection(const QByteArray& aSection) const
{
    const QByteArray wanted = aSection.trimmed();
    for (qsizetype i = 0; i < qsizetype(mLines.size()); ++i)
        if (mLines[i].Kind == TLineKind::Section && SameName(mLines[i].Name, wanted))
            return i;
    return -1;
}

qsizetype TProfileDocument::SectionEnd(qsizetype aHeader) const
{
    // Lines before the first header belong to no section, since lookups start after a header.
    qsizetype i = aHeader + 1;
    while (i < qsizetype(mLines.size()) && mLines[i].Kind != TLineKind::Section)
        ++i;
    return i;
}

std::optional<QByteArray> TProfileDocument::Value(const QByteArray& aSection, const QByteArray& aKey) const
{
    const qsizetype header = FindSection(aSection);
    if (header < 0)
        return std::nullopt;
    const QByteArray wanted = aKey.trimmed();
    for (qsizetype i = header + 1, end = SectionEnd(header); i < end; ++i) {
        const TLine& line = mLines[i];
        if (line.Kind != TLineKind::Entry || !SameName(line.Name, wanted))
            continue;
        // The value starts after the first '=': for "key = 'a b' " it is "a b"; mismatched quotes
        // such as "\"abc'" stay as they are.
        QByteArray value = line.Text.mid(line.Text.indexOf('=') + 1).trimmed();
        const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
                            && value.back() == value.front();
        if (quoted)
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

void TProfileDocument::SetValue(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aValue)
{
    CheckWritable(aSection, aKey, aValue);
    const QByteArray key = aKey.trimmed();
    TLine entry{TLineKind::Entry, key, key + '=' + aValue};

    qsizetype header = FindSection(aSection);
    if (header < 0) {
        const QByteArray section = aSection.trimmed();
        // A new section and its key go at the very end, with no blank line before the header.
        mLines.push_back({TLineKind::Section, section, '[' + section + ']'});
        mLines.push_back(std::move(entry));
        return;
    }
    const qsizetype end = SectionEnd(header);
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < end; ++i) {
        TLine& line = mLines[i];
        if (line.Kind != TLineKind::Entry)
            continue;
        if (SameName(line.Name, key)) {
            line.Text = line.Name + '=' + aValue; // the key keeps the spelling the file has
            return;
        }
        // With no key in the section, insertAt stays at header + 1, right below the header.
        insertAt = i + 1; // after the section's last key, before trailing blanks or comments
    }
    mLines.insert(mLines.begin() + insertAt, std::move(entry));
}

TProfileFile::TProfileFile(QString aPath)
    : mPath(std::move(aPath))
{
}

TProfileDocument TProfileFile::Snapshot() const
{
    try {
        return TProfileDocument::Parse(ReadWholeFile(mPath));
    } catch (const EFileError& error) {
        qCWarning(lcProfileFile) << error.what() << "- using defaults";
        // The empty document makes every read return its caller's default.
        return {};
    }
}

QByteArray TProfileFile::ReadString(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aDefault) const
{
    // Each read parses the whole file again; Snapshot lets a caller read several keys from one
    // parse.
    return Snapshot().Value(aSection, aKey).value_or(aDefault);
}

int TProfileFile::ReadInteger(const QByteArray& aSection, const QByteArray& aKey, int aDefault) const
{
    return ProfileInteger(Snapshot().Value(aSection, aKey), aDefault);
}

void TProfileFile::WriteString(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aValue)
{
    WriteEntries({{aSection, aKey, aValue}});
}

void TProfileFile::WriteInteger(const QByteArray& aSection, const QByteArray& aKey, int aValue)
{
    WriteEntries({{aSection, aKey, QByteArray::number(aValue)}});
}

void TProfileFile::WriteEntries(const QList<TProfileEntry>& aEntries)
{
    // Unlike a read, a write must see the present file: a file that cannot be read is not
    // replaced by one holding only the keys written now.
    TProfileDocument document = TProfileDocument::Parse(ReadWholeFile(mPath));
    for (const TProfileEntry& entry : aEntries)
        document.SetValue(entry.Section, entry.Key, entry.Value);
    // An EProfileError from any entry leaves the file untouched, including the entries before it.
    WriteFileAtomically(mPath, document.Serialise());
}

int ProfileInteger(const std::optional<QByteArray>& aValue, int aDefault)
{
    if (!aValue)
        return aDefault;
    bool ok = false;
    // Base 10 with ok set to false on any stray byte or overflow: " 42 " gives 42, while "12abc"
    // and "4294967296" give aDefault.
    const int value = aValue->trimmed().toInt(&ok, 10);
    return ok ? value : aDefault;
}
