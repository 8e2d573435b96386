/*
 * Writes time-stamped lines into one file per log name and day, and on a timer deletes dated files
 * older than a set number of days. Log stamps the clock's moment, LogAt prefixes its time,
 * WriteLineAt picks the day's file from that same moment, and AppendLine opens, writes and closes
 * that file for every line. The first line a run writes into a file is followed by a header naming
 * the program, its version and its file date. Nothing is written or cleaned while the log name is
 * empty, and a file that reached the daily limit gets no more lines in this run.
 */
#include "logger.h"

#include "versioninfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Log folders and files hold a buyer's trading activity: readable by the user only.
constexpr QFileDevice::Permissions PrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class TQtCleanTimer final : public IOrvoCleanTimer
{
public:
    void Setup(std::chrono::milliseconds aInterval, std::function<void()> aTick) override
    {
        m_Timer.setInterval(aInterval);
        // Drops earlier handlers first, so a second Setup replaces the tick instead of adding one
        // that would clean twice per interval.
        QObject::disconnect(&m_Timer, nullptr, nullptr, nullptr);
        QObject::connect(&m_Timer, &QTimer::timeout, std::move(aTick));
    }
    void SetEnabled(bool aEnabled) override
    {
        if (aEnabled)
            m_Timer.start();
        else
            m_Timer.stop();
    }
    bool IsEnabled() const override { return m_Timer.isActive(); }

private:
    QTimer m_Timer;
};

// Creates aPath and every missing parent, each private to the user; existing folders are left
// as they are.
void MakePrivatePath(const QString& aPath)
{
    // Ends the recursion at the first folder that already exists; an empty path creates nothing.
    if (aPath.isEmpty() || QFileInfo(aPath).isDir())
        return;
    const QString parent = QFileInfo(aPath).absolutePath();
    // At the root the parent is the path itself, so this check stops the descent there.
    if (parent != QFileInfo(aPath).absoluteFilePath())
        MakePrivatePath(parent);
    QDir().mkdir(aPath, PrivateFolder);
}

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

std::unique_ptr<IOrvoCleanTimer> CreateOrvoCleanTimer()
{
    return std::make_unique<TQtCleanTimer>();
}

TOrvo_BasicLogger::TOrvo_BasicLogger(bool aPersonalFolder, TOrvoClock aClock,
                                     std::unique_ptr<IOrvoCleanTimer> aCleanTimer)
    : TOrvo_BasicLogger(DefaultLogFolder(aPersonalFolder), std::move(aClock), std::move(aCleanTimer))
{
}

TOrvo_BasicLogger::TOrvo_BasicLogger(const QString& aLogFolder, TOrvoClock aClock,
                                     std::unique_ptr<IOrvoCleanTimer> aCleanTimer)
    : m_Clock(aClock ? std::move(aClock) : TOrvoClock([] { return QDateTime::currentDateTime(); }))
    , m_CleanTimer(aCleanTimer ? std::move(aCleanTimer) : CreateOrvoCleanTimer())
    , m_ApplicationFile(QCoreApplication::applicationFilePath())
{
    // With an empty folder m_LogFolder stays empty and FileNameFor yields "/name-date.log",
    // placing files in the root folder.
    if (!aLogFolder.isEmpty())
        SetLogFolder(aLogFolder);

    m_CleanTimer->Setup(CleanInterval, [this] { CleanOldFiles(); });
    m_CleanTimer->SetEnabled(true);
}

QString TOrvo_BasicLogger::DefaultLogFolder(bool aPersonalFolder)
{
    const QString base = aPersonalFolder
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A documents location of "/home/u/Documents" gives "/home/u/Documents/Orvo-Logging"; an empty
    // location gives an empty string rather than a bare "/Orvo-Logging".
    return base.isEmpty() ? QString() : base + QStringLiteral("/Orvo-Logging");
}

TOrvo_BasicLogger::~TOrvo_BasicLogger()
{
    m_CleanTimer->SetEnabled(false);
}

void TOrvo_BasicLogger::SetLogFolder(const QString& aPath)
{
    m_LogFolder = aPath;
    // "logs/" becomes "logs", so FileNameFor never doubles the separator; "/" becomes empty, which
    // the next line treats as the root.
    if (!m_LogFolder.isEmpty() && IsSeparator(m_LogFolder.back()))
        m_LogFolder.chop(1);
    MakePrivatePath(m_LogFolder.isEmpty() ? QStringLiteral("/") : m_LogFolder);
}

void TOrvo_BasicLogger::SetLogName(const QString& aName)
{
    // A folder in the name is dropped, so a name never leads outside the log folder.
    QString name = aName;
    // Scans back for the last separator of either kind: "a/b\day.txt" keeps "day.txt", which the
    // extension cut below turns into "day".
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (IsSeparator(name[i])) {
            name = name.mid(i + 1);
            break;
        }
    }
    // Only the last dot counts: "x.y.log" gives "x.y", while ".hidden" gives an empty name, which
    // switches writing and cleaning off.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    m_LogName = name;
}

QDateTime TOrvo_BasicLogger::Now() const
{
    return m_Clock();
}

QString TOrvo_BasicLogger::FileNameFor(const QDateTime& aMoment) const
{
    // Folder "/var/log" and name "feed" give "/var/log/feed-yyyy-MM-dd.log" with the moment's own
    // date, so lines on either side of midnight land in different files.
    return QStringLiteral("%1/%2-%3.log").arg(m_LogFolder, m_LogName, aMoment.toString(QStringLiteral("yyyy-MM-dd")));
}

void TOrvo_BasicLogger::Log(const QByteArray& aText)
{
    LogAt(aText, Now());
}

void TOrvo_BasicLogger::LogAt(const QByteArray& aText, const QDateTime& aNow)
{
    WriteLineAt(aNow.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1() + ' ' + aText, aNow);
}

void TOrvo_BasicLogger::WriteLine(const QByteArray& aText)
{
    WriteLineAt(aText, Now());
}

void TOrvo_BasicLogger::WriteLineAt(const QByteArray& aText, const QDateTime& aNow)
{
    if (m_LogName.isEmpty())
        return;
    const QString name = FileNameFor(aNow);
    // A file that reached the limit in this run is skipped before it is even opened.
    if (name == m_FullFile)
        return;
    AppendLine(name, aText, aNow);

    // The header follows the first line that this run writes into a file, written or not.
    if (name != m_HeaderFile) {
        // Set before the nested LogAt, whose own WriteLineAt then sees the same file and writes no
        // second header.
        m_HeaderFile = name;
        // Same moment as the line it follows, so both land in the same file.
        LogAt(HeaderLine(), aNow);
    }
}

void TOrvo_BasicLogger::AppendLine(const QString& aFileName, const QByteArray& aText, const QDateTime& aNow)
{
    QFile file(aFileName);
    // CurrentFile and IsOpen describe the write only while it runs; both are reset before return,
    // even after a failed open.
    m_CurrentFile = aFileName;
    // One retry: another program may hold the file for a moment.
    m_IsOpen = file.open(QIODevice::WriteOnly | QIODevice::Append, PrivateFile)
               || file.open(QIODevice::WriteOnly | QIODevice::Append, PrivateFile);
    if (m_IsOpen) {
        // A lost line is not worth more than the next line's attempt.
        if (m_DailyLimit > 0 && file.size() + aText.size() + 2 > m_DailyLimit) {
            // The 2 counts CR LF: with a limit of 100 and a 90-byte file, an 8-byte line fits
            // exactly and a 9-byte one is replaced by the stop line, which is written whatever its
            // own size.
            m_FullFile = aFileName;
            file.write(aNow.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1()
                       + " Logging stopped for today: this file reached its limit of "
                       + QByteArray::number(m_DailyLimit) + " bytes\r\n");
        } else {
            file.write(aText + "\r\n");
        }
        file.close();
    }
    m_IsOpen = false;
    m_CurrentFile.clear();
}

QByteArray TOrvo_BasicLogger::HeaderLine()
{
    // Read once and cached, so later headers repeat the version found for the first one.
    if (!m_ApplicationVersion) {
        TOrvo_VersionInfo_V100 info;
        info.SetEXEName(m_ApplicationFile);
        info.ReadVersionInfo();
        // "?.?.?.?" appears only when no record was found or its FileVersion value is empty; a
        // record without that item gives the Missing text instead.
        m_ApplicationVersion = info.FileVersion().isEmpty() ? QByteArray("?.?.?.?") : info.FileVersion().toUtf8();
    }
    const QFileInfo file(m_ApplicationFile);
    return "== Application: " + QFile::encodeName(m_ApplicationFile) + " - FileVersion: " + *m_ApplicationVersion
           + " - FileDate: " + FormatFileDate(file.exists() ? file.lastModified() : QDateTime()) + " ==";
}

QByteArray TOrvo_BasicLogger::FormatFileDate(const QDateTime& aModified)
{
    if (!aModified.isValid())
        return "unknown";
    return aModified.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1();
}

void TOrvo_BasicLogger::SetApplicationFile(const QString& aPath)
{
    m_ApplicationFile = aPath;
    m_ApplicationVersion.reset();
}

void TOrvo_BasicLogger::SetAutoCleanEnabled(bool aEnabled)
{
    m_CleanTimer->SetEnabled(aEnabled);
}

bool TOrvo_BasicLogger::AutoCleanEnabled() const
{
    return m_CleanTimer->IsEnabled();
}

void TOrvo_BasicLogger::CleanOldFiles()
{
    if (m_LogName.isEmpty())
        return;
    const QDateTime now = Now();
    const QDir folder(m_LogFolder.isEmpty() ? QStringLiteral("/") : m_LogFolder);
    // The pattern also matches names that merely start with the log name, such as "feedback-..."
    // for "feed"; the date check below rejects those.
    const QStringList files = folder.entryList({m_LogName + QStringLiteral("*.log")},
                                               QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const QString prefix = m_LogName + u'-';
    for (const QString& fileName : files) {
        if (!fileName.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive))
            continue;
        QString rest = fileName.chopped(4);
        const qsizetype at = rest.indexOf(prefix);
        if (at >= 0)
            rest.remove(at, prefix.size());
        // A name that does not end in a date is never deleted.
        const QDate date = QDate::fromString(rest, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            continue;
        const QDateTime midnight = date.startOfDay();
        const qint64 days = date.daysTo(now.date());
        // With the default 14 days, a file dated 14 days back is kept and one dated 15 days back
        // is deleted; a date whose start is not before the current moment is kept.
        if (days <= m_AutoCleanDays || midnight >= now)
            continue;

        const QByteArray path = QFile::encodeName(m_LogFolder + u'/' + fileName);
        if (m_AutoCleanLogging)
            LogAt("Auto Clean - Attempting to delete old log file: " + path, now);
        // A failed removal is logged even when AutoCleanLogging is off.
        if (!QFile::remove(folder.filePath(fileName)))
            LogAt("Auto Clean - Failed to delete old log file (possibly in use): " + path, now);
        else if (m_AutoCleanLogging)
            LogAt("Auto Clean - Deleted old log file: " + path, now);
    }
}
