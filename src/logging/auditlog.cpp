#include "auditlog.h"

#include "zentarfilelog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<std::pair<QtMsgType, const char*>, 5> LevelNames = {{
    {QtDebugMsg, "debug"},
    {QtInfoMsg, "info"},
    {QtWarningMsg, "warning"},
    {QtCriticalMsg, "critical"},
    {QtFatalMsg, "fatal"},
}};
constexpr int LevelWidth = 8;
constexpr qsizetype MaxCategoryBytes = 200;
const QByteArray Separator = " | ";
const QByteArray CutMark = " [cut]";

// The installed log and what it replaced. The handler holds InstallLock while it writes, so
// Uninstall knows that no thread is still inside the log once it has the lock.
QBasicMutex InstallLock;
TAuditLog* Installed = nullptr;
std::atomic<QtMessageHandler> PreviousHandler = nullptr;
// Read by the filter on whichever thread first uses a category.
std::atomic<QLoggingCategory::CategoryFilter> PreviousFilter = nullptr;

// Set while this thread holds a log's lock: a message raised in there must not come back in.
thread_local bool WritingHere = false;

class TWritingHere
{
public:
    TWritingHere() : m_Was(std::exchange(WritingHere, true)) {}
    ~TWritingHere() { WritingHere = m_Was; }
    TWritingHere(const TWritingHere&) = delete;
    TWritingHere& operator=(const TWritingHere&) = delete;

private:
    bool m_Was;
};

// The logger's hourly clean-up runs under the log's lock, as the writes do.
class TLockedCleanTimer final : public IOrvoCleanTimer
{
public:
    TLockedCleanTimer(std::unique_ptr<IOrvoCleanTimer> aTimer, QMutex& aLock)
        : m_Timer(std::move(aTimer))
        , m_Lock(aLock)
    {
    }
    void Setup(std::chrono::milliseconds aInterval, std::function<void()> aTick) override
    {
        m_Timer->Setup(aInterval, [this, tick = std::move(aTick)] {
            const QMutexLocker lock(&m_Lock);
            const TWritingHere writing;
            tick();
        });
    }
    void SetEnabled(bool aEnabled) override { m_Timer->SetEnabled(aEnabled); }
    bool IsEnabled() const override { return m_Timer->IsEnabled(); }

private:
    std::unique_ptr<IOrvoCleanTimer> m_Timer;
    QMutex& m_Lock;
};

bool IsAuditCategory(const char* aCategory)
{
    return aCategory
           && (std::strcmp(aCategory, kAuditAutoBuyCategory) == 0 || std::strcmp(aCategory, kAuditOrderCategory) == 0);
}

const char* LevelName(QtMsgType aType)
{
    for (const auto& [type, name] : LevelNames) {
        if (type == aType)
            return name;
    }
    return "?";
}

void AuditMessageHandler(QtMsgType aType, const QMessageLogContext& aContext, const QString& aText)
{
    // Checked before the lock: this thread may hold it already, and most messages stay out.
    if (!WritingHere && TAuditLog::Keeps(aType, aContext.category)) {
        const TWritingHere writing;
        const QMutexLocker lock(&InstallLock);
        if (Installed)
            Installed->Write(aType, aContext.category, aText);
    }
    QtMessageHandler previous = PreviousHandler.load();
    if (!previous && !WritingHere) {
        // Install is between putting the handler in place and keeping the one it replaced.
        const QMutexLocker lock(&InstallLock);
        previous = PreviousHandler.load();
    }
    // Written before a fatal message's handler ends the program.
    if (previous)
        previous(aType, aContext, aText);
}

void AuditCategoryFilter(QLoggingCategory* aCategory)
{
    if (const auto previous = PreviousFilter.load())
        previous(aCategory);
    // An audit trail that a logging rule could silence would be none.
    if (IsAuditCategory(aCategory->categoryName())) {
        for (QtMsgType type : {QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            aCategory->setEnabled(type, true);
    }
}

// Appends the UTF-8 of one code point (no surrogate).
void AppendUtf8(QByteArray& aOut, char32_t aCode)
{
    if (aCode < 0x80) {
        aOut += char(aCode);
    } else if (aCode < 0x800) {
        aOut += char(0xC0 | (aCode >> 6));
        aOut += char(0x80 | (aCode & 0x3F));
    } else if (aCode < 0x10000) {
        aOut += char(0xE0 | (aCode >> 12));
        aOut += char(0x80 | ((aCode >> 6) & 0x3F));
        aOut += char(0x80 | (aCode & 0x3F));
    } else {
        aOut += char(0xF0 | (aCode >> 18));
        aOut += char(0x80 | ((aCode >> 12) & 0x3F));
        aOut += char(0x80 | ((aCode >> 6) & 0x3F));
        aOut += char(0x80 | (aCode & 0x3F));
    }
}

QList<TAuditLine> ReadAuditFile(const QString& aPath, const QString& aCategory)
{
    QList<TAuditLine> lines;
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray content = file.readAll();
    const QByteArray category = aCategory.isEmpty() ? QByteArray() : AuditLineText(aCategory, MaxCategoryBytes);
    qsizetype start = 0;
    for (qsizetype end = content.indexOf("\r\n", start); end >= 0;
         start = end + 2, end = content.indexOf("\r\n", start)) {
        // "HH:mm:ss.zzz | level    | category | text"; the logger's own lines (its header, the
        // clean-up, the limit) have no level and are skipped.
        const QByteArrayView line = QByteArrayView(content).sliced(start, end - start);
        constexpr qsizetype TimeWidth = 12;
        constexpr qsizetype LevelStart = TimeWidth + 3;
        constexpr qsizetype CategoryStart = LevelStart + LevelWidth + 3;
        if (line.size() < CategoryStart || line.sliced(TimeWidth, 3) != Separator
            || line.sliced(LevelStart + LevelWidth, 3) != Separator)
            continue;
        const QByteArrayView rest = line.sliced(CategoryStart);
        const qsizetype textAt = rest.indexOf(Separator);
        if (textAt < 0)
            continue;
        const QByteArrayView lineCategory = rest.first(textAt);
        if (!category.isEmpty() && lineCategory != category)
            continue;
        const QTime time = QTime::fromString(QString::fromLatin1(line.first(TimeWidth)), QStringLiteral("HH:mm:ss.zzz"));
        const QByteArrayView level = line.sliced(LevelStart, LevelWidth).trimmed();
        const auto known = std::find_if(LevelNames.begin(), LevelNames.end(),
                                        [&](const auto& entry) { return level == entry.second; });
        if (!time.isValid() || known == LevelNames.end())
            continue;
        lines.append({time, known->first, QString::fromUtf8(lineCategory),
                      QString::fromUtf8(rest.sliced(textAt + Separator.size()))});
    }
    return lines;
}

} // namespace

QByteArray AuditLineText(const QString& aText, qsizetype aMaxBytes)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // The longest run of whole pieces that still leaves room for the cut mark.
    const qsizetype room = aMaxBytes - CutMark.size();
    qsizetype fits = 0;
    QByteArray out;
    out.reserve(std::min(aText.size(), aMaxBytes) + 8);
    QByteArray piece;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        char32_t c = aText[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < aText.size() && aText[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(aText[i].unicode(), aText[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;

        piece.clear();
        switch (c) {
        case '\r': piece = "\\r"; break;
        case '\n': piece = "\\n"; break;
        case '\t': piece = "\\t"; break;
        case '\\': piece = "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                piece = "\\x";
                piece += Hex[c >> 4];
                piece += Hex[c & 0x0F];
            } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
                // Some readers take NEL and the Unicode separators for line ends.
                piece = "\\u" + QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0');
            } else {
                AppendUtf8(piece, c);
            }
        }
        if (out.size() + piece.size() > aMaxBytes) {
            out.truncate(fits);
            return out + CutMark;
        }
        out += piece;
        if (out.size() <= room)
            fits = out.size();
    }
    return out;
}

TAuditLog::TAuditLog(const QString& aFolder, TOrvoClock aClock, std::unique_ptr<IOrvoCleanTimer> aCleanTimer)
{
    auto timer = std::make_unique<TLockedCleanTimer>(aCleanTimer ? std::move(aCleanTimer) : CreateOrvoCleanTimer(),
                                                     m_Lock);
    m_Logger = std::make_unique<TOrvo_BasicLogger>(aFolder.isEmpty() ? OrvoProtocolLogFolder() : aFolder,
                                                   std::move(aClock), std::move(timer));
    m_Logger->SetLogName(QString::fromLatin1(kLogName));
    m_Logger->SetAutoCleanDays(kKeepDays);
    // Warnings of any category are anyone's to raise, in a loop too: bound the day as the
    // protocol log does.
    m_Logger->SetDailyLimit(kDefaultDailyLimit);
    // A program that never runs an hour would otherwise never clean.
    const QMutexLocker lock(&m_Lock);
    const TWritingHere writing;
    m_Logger->CleanOldFiles();
}

TAuditLog::~TAuditLog()
{
    Uninstall();
}

bool TAuditLog::Install()
{
    {
        const QMutexLocker lock(&InstallLock);
        if (Installed)
            return Installed == this;
        Installed = this;
        // Under the lock: a message on another thread waits until it knows where to go next.
        PreviousHandler = qInstallMessageHandler(AuditMessageHandler);
    }
    // Outside it: the filter runs over every category at once.
    PreviousFilter = QLoggingCategory::installFilter(AuditCategoryFilter);
    return true;
}

void TAuditLog::Uninstall()
{
    {
        const QMutexLocker lock(&InstallLock);
        if (Installed != this)
            return;
        Installed = nullptr;
        // PreviousHandler stays: a message that entered the handler just now still goes on to it.
        qInstallMessageHandler(PreviousHandler);
    }
    QLoggingCategory::installFilter(PreviousFilter.exchange(nullptr));
}

bool TAuditLog::IsInstalled() const
{
    const QMutexLocker lock(&InstallLock);
    return Installed == this;
}

bool TAuditLog::Keeps(QtMsgType aType, const char* aCategory)
{
    switch (aType) {
    case QtWarningMsg:
    case QtCriticalMsg:
    case QtFatalMsg:
        return true;
    case QtInfoMsg:
        return IsAuditCategory(aCategory);
    case QtDebugMsg:
        break;
    }
    return false;
}

QByteArray TAuditLog::FormatLine(QtMsgType aType, const char* aCategory, const QString& aText)
{
    const QString category = QString::fromUtf8(aCategory ? aCategory : "default");
    return "| " + QByteArray(LevelName(aType)).leftJustified(LevelWidth) + Separator
           + AuditLineText(category, MaxCategoryBytes) + Separator + AuditLineText(aText, kMaxTextBytes);
}

void TAuditLog::Write(QtMsgType aType, const char* aCategory, const QString& aText)
{
    if (!Keeps(aType, aCategory))
        return;
    const QByteArray line = FormatLine(aType, aCategory, aText);
    const QMutexLocker lock(&m_Lock);
    const TWritingHere writing;
    m_Logger->Log(line);
}

QString TAuditLog::TodaysFile() const
{
    const QMutexLocker lock(&m_Lock);
    return m_Logger->FileNameFor(m_Logger->Now());
}

QList<TAuditLine> TAuditLog::ReadToday(const QString& aCategory) const
{
    // Unlocked: each line reaches the file in one write, and a line without its end is skipped.
    return ReadAuditFile(TodaysFile(), aCategory);
}

void TAuditLog::SetDailyLimit(qint64 aBytes)
{
    const QMutexLocker lock(&m_Lock);
    m_Logger->SetDailyLimit(aBytes);
}

qint64 TAuditLog::DailyLimit() const
{
    const QMutexLocker lock(&m_Lock);
    return m_Logger->DailyLimit();
}

QList<TAuditLine> ReadTodaysAudit(const QString& aCategory)
{
    QString file;
    {
        const QMutexLocker lock(&InstallLock);
        if (!Installed)
            return {};
        file = Installed->TodaysFile();
    }
    return ReadAuditFile(file, aCategory);
}
