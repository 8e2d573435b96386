// A daily file logger: one file per day, time-stamped lines, its own clean-up of old files.
// Each line opens, appends to and closes the file, so other programs may read it at any time.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Local wall-clock time; injectable so that tests can cross midnight and age files.
using TOrvoClock = std::function<QDateTime()>;

// The hourly clean-up timer; tests fire it by hand.
class IOrvoCleanTimer
{
public:
    virtual ~IOrvoCleanTimer() = default;
    // Sets the tick handler and the interval; does not start the timer.
    virtual void Setup(std::chrono::milliseconds aInterval, std::function<void()> aTick) = 0;
    virtual void SetEnabled(bool aEnabled) = 0;
    virtual bool IsEnabled() const = 0;
};

// The default: a QTimer on the calling thread's event loop.
std::unique_ptr<IOrvoCleanTimer> CreateOrvoCleanTimer();

class TOrvo_BasicLogger
{
public:
    static constexpr std::chrono::milliseconds CleanInterval{3'600'000};

    // Logs into the user's documents folder (aPersonalFolder) or the shared data folder, each
    // + "/Orvo-Logging". The clean-up timer runs from creation.
    explicit TOrvo_BasicLogger(bool aPersonalFolder, TOrvoClock aClock = {},
                               std::unique_ptr<IOrvoCleanTimer> aCleanTimer = {});
    // Logs into aLogFolder, and creates no other folder.
    explicit TOrvo_BasicLogger(const QString& aLogFolder, TOrvoClock aClock = {},
                               std::unique_ptr<IOrvoCleanTimer> aCleanTimer = {});
    // A text literal would otherwise choose the bool above.
    TOrvo_BasicLogger(const char*, TOrvoClock = {}, std::unique_ptr<IOrvoCleanTimer> = {}) = delete;
    ~TOrvo_BasicLogger();
    TOrvo_BasicLogger(const TOrvo_BasicLogger&) = delete;
    TOrvo_BasicLogger& operator=(const TOrvo_BasicLogger&) = delete;

    // Drops one trailing separator and creates the folder (and its parents) private to the user.
    void SetLogFolder(const QString& aPath);
    const QString& LogFolder() const { return m_LogFolder; }
    // Keeps only the file-name part of aName, without its extension.
    void SetLogName(const QString& aName);
    const QString& LogName() const { return m_LogName; }

    void Log(const QByteArray& aText);
    void WriteLine(const QByteArray& aText);

    // The most bytes one day's file may grow to; 0 (the default): no limit. The line that would
    // pass it is replaced by one line saying that logging stopped for the day, and nothing more
    // goes into that file in this run; the next day's file starts afresh.
    qint64 DailyLimit() const { return m_DailyLimit; }
    void SetDailyLimit(qint64 aBytes) { m_DailyLimit = aBytes; }

    void SetAutoCleanEnabled(bool aEnabled);
    bool AutoCleanEnabled() const;
    int AutoCleanDays() const { return m_AutoCleanDays; }
    void SetAutoCleanDays(int aDays) { m_AutoCleanDays = aDays; }
    bool AutoCleanLogging() const { return m_AutoCleanLogging; }
    void SetAutoCleanLogging(bool aValue) { m_AutoCleanLogging = aValue; }
    // One run of the clean-up, as the timer's tick does it.
    void CleanOldFiles();

    const QString& CurrentFile() const { return m_CurrentFile; }
    bool IsOpen() const { return m_IsOpen; }
    const QString& HeaderFile() const { return m_HeaderFile; }

    // The program named in the header; the running program unless set otherwise.
    void SetApplicationFile(const QString& aPath);
    const QString& ApplicationFile() const { return m_ApplicationFile; }

    QDateTime Now() const;
    // The file that a line written at aMoment goes to.
    QString FileNameFor(const QDateTime& aMoment) const;

    // The user's documents folder (aPersonalFolder) or the shared data folder, each
    // + "/Orvo-Logging"; empty when the system names neither.
    static QString DefaultLogFolder(bool aPersonalFolder);

    // "dd/MM/yyyy HH:mm:ss", or "unknown".
    static QByteArray FormatFileDate(const QDateTime& aModified);

private:
    void LogAt(const QByteArray& aText, const QDateTime& aNow);
    void WriteLineAt(const QByteArray& aText, const QDateTime& aNow);
    void AppendLine(const QString& aFileName, const QByteArray& aText, const QDateTime& aNow);
    QByteArray HeaderLine();

    TOrvoClock m_Clock;
    std::unique_ptr<IOrvoCleanTimer> m_CleanTimer;
    QString m_LogFolder;
    QString m_LogName;
    QString m_CurrentFile;
    bool m_IsOpen = false;
    QString m_HeaderFile;
    qint64 m_DailyLimit = 0;
    // The file that reached the limit in this run; it gets no more lines.
    QString m_FullFile;
    int m_AutoCleanDays = 14;
    bool m_AutoCleanLogging = true;
    QString m_ApplicationFile;
    // The version of the program as it started; a file replaced on disk later would tell another.
    std::optional<QByteArray> m_ApplicationVersion;
};
