// The program's own log, an audit trail: what the program did on its own (automatic buys, order
// events) and every warning it gave, kept in a daily file beside the protocol log, where standard
// error would have lost them. Installed as the Qt message handler by the quaydesk program: every
// message still goes on to the handler before it, so standard error shows what it always showed.
//
// The file is $XDG_STATE_HOME/orvo/quaydesk-yyyy-MM-dd.log (default ~/.local/state/orvo/),
// readable by the user only, kept 30 days, at most 10 MiB a day. It keeps:
//   - the audit categories (kAuditAutoBuyCategory, kAuditOrderCategory) from info level up;
//   - warnings, critical and fatal messages of every category.
// One line per message, in UTF-8, ending in CR LF:
//   "HH:mm:ss.zzz | level    | category | text"
// with the level one of "debug", "info", "warning", "critical", "fatal" padded to 8, and the text
// escaped onto one line (see AuditLineText) and cut to kMaxTextBytes. Nothing masks secrets here:
// no message text may carry a password in the first place.
//
// Messages may come from any thread. A message raised while the log is busy on the same thread
// never comes back into it: inside the handler Qt sends it to standard error itself, during the
// clean-up it goes on to the previous handler only.
#pragma once

#include "logger.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <memory>

inline constexpr char kAuditAutoBuyCategory[] = "quay.watch.autobuy";
inline constexpr char kAuditOrderCategory[] = "quay.watch.order";

// One line of the audit file, read back.
struct TAuditLine
{
    QTime Time;
    QtMsgType Level = QtInfoMsg;
    QString Category;
    // As written: escaped onto one line, perhaps cut. Show it as plain text.
    QString Text;

    bool operator==(const TAuditLine&) const = default;
};

// aText as one line of at most aMaxBytes bytes of UTF-8. CR, LF and TAB become \r, \n and \t,
// other C0 controls and DEL \xNN, the backslash \\ (as in the protocol log), and the C1 controls
// and the Unicode line and paragraph separators \uXXXX. A longer text is cut at a character and
// ends in " [cut]".
QByteArray AuditLineText(const QString& aText, qsizetype aMaxBytes);

class TAuditLog
{
public:
    static constexpr qint64 kDefaultDailyLimit = 10LL * 1024 * 1024;
    static constexpr int kKeepDays = 30;
    static constexpr qsizetype kMaxTextBytes = 2000;
    // The name part of the file: "quaydesk-yyyy-MM-dd.log".
    static constexpr char kLogName[] = "quaydesk";

    // Writes into aFolder, by default OrvoProtocolLogFolder(), created private to the user.
    // Cleans out files older than kKeepDays at once and then every hour.
    explicit TAuditLog(const QString& aFolder = {}, TOrvoClock aClock = {},
                       std::unique_ptr<IOrvoCleanTimer> aCleanTimer = {});
    // Uninstalls first if installed.
    ~TAuditLog();
    TAuditLog(const TAuditLog&) = delete;
    TAuditLog& operator=(const TAuditLog&) = delete;

    // Makes this log the message handler (and a logging-category filter that keeps the audit
    // categories on from info up, whatever QT_LOGGING_RULES say). One log at a time: false when
    // another is installed. Call from the main thread; handlers installed later must be
    // uninstalled before this one.
    bool Install();
    void Uninstall();
    bool IsInstalled() const;

    // Whether a message of aType in aCategory goes into the file.
    static bool Keeps(QtMsgType aType, const char* aCategory);
    // The line for a message, without the time stamp the logger puts in front.
    static QByteArray FormatLine(QtMsgType aType, const char* aCategory, const QString& aText);

    // Writes the message if Keeps says so. Safe from any thread.
    void Write(QtMsgType aType, const char* aCategory, const QString& aText);

    // Today's lines of aCategory (every line when empty), oldest first; nothing when there is no
    // file yet. A line being written at the moment of reading is left out. Safe from any thread;
    // it reads the whole file, so call it when the user asks, not on every price step.
    QList<TAuditLine> ReadToday(const QString& aCategory) const;
    // The file that a message written now goes to.
    QString TodaysFile() const;

    // 0: no limit. The line that would pass it is replaced by one saying that logging stopped for
    // the day.
    void SetDailyLimit(qint64 aBytes);
    qint64 DailyLimit() const;

private:
    // Serialises the file writes, the clean-up and the file name.
    mutable QMutex m_Lock;
    std::unique_ptr<TOrvo_BasicLogger> m_Logger;
};

// TAuditLog::ReadToday of the installed log; nothing when none is installed. For the rules
// window's "today's automatic buys": ReadTodaysAudit(QLatin1String(kAuditAutoBuyCategory)).
QList<TAuditLine> ReadTodaysAudit(const QString& aCategory);
