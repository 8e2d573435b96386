// Profile files ("farbid.ini", "cameras.ini"): plain "[SECTION]" and "key=value" lines that an
// installer can prepare by hand. Values are Windows-1252 byte strings.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// A section, key or value that cannot be written as one profile line (a line break, or a key
// holding '=' ...); writing it would corrupt the file for every later reader.
class EProfileError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

struct TProfileEntry
{
    QByteArray Section;
    QByteArray Key;
    QByteArray Value;
};

// The parsed text of one profile file. Sections and keys match without regard to ASCII letter
// case; the first matching section and key win. Lines that are neither (comments, blank lines)
// are kept as they are, so a rewrite changes only the lines it sets.
class TProfileDocument
{
public:
    static TProfileDocument Parse(const QByteArray& aText);
    QByteArray Serialise() const;

    // The value with surrounding blanks removed, and one pair of enclosing quotes removed;
    // nullopt when the section or key is missing.
    std::optional<QByteArray> Value(const QByteArray& aSection, const QByteArray& aKey) const;

    // Replaces the key's value, or adds the key at the end of its section, or the section at the
    // end of the document. Throws EProfileError for names or values that do not fit on one line.
    void SetValue(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aValue);

private:
    enum class TLineKind { Other, Section, Entry };
    struct TLine
    {
        TLineKind Kind = TLineKind::Other;
        QByteArray Name; // section name or key, trimmed, as written
        QByteArray Text; // the whole line without its line end
    };

    static TLine ParseLine(const QByteArray& aText);
    // Index of the section's header line, or -1.
    qsizetype FindSection(const QByteArray& aSection) const;
    // One past the section's last line (the next header or the end).
    qsizetype SectionEnd(qsizetype aHeader) const;

    std::vector<TLine> mLines;
    QByteArray mLineEnd = "\r\n";
};

// One profile file on disk. Every read sees the file as it is now; every write is on disk when it
// returns, through a temporary file and a rename, so a crash never leaves half a file.
class TProfileFile
{
public:
    explicit TProfileFile(QString aPath);

    const QString& Path() const { return mPath; }

    // The file as it is now, to read several keys consistently. A missing file is empty; a file
    // that cannot be read is taken as empty too (reads give defaults), with a warning.
    TProfileDocument Snapshot() const;

    QByteArray ReadString(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aDefault) const;
    int ReadInteger(const QByteArray& aSection, const QByteArray& aKey, int aDefault) const;

    // Throw EFileError when the file cannot be read or replaced, EProfileError for bad names.
    void WriteString(const QByteArray& aSection, const QByteArray& aKey, const QByteArray& aValue);
    void WriteInteger(const QByteArray& aSection, const QByteArray& aKey, int aValue);
    // Several keys in one rewrite, applied in list order.
    void WriteEntries(const QList<TProfileEntry>& aEntries);

private:
    QString mPath;
};

// A decimal integer (optional sign, surrounding blanks allowed) that fits in 32 bits; otherwise
// aDefault, as the profile functions answer for a value that is no number.
int ProfileInteger(const std::optional<QByteArray>& aValue, int aDefault);
