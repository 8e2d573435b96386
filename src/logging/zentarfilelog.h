// The protocol log: every line that the base messaging component reports, as a fixed-column
// line in a daily file. Created only when the program runs with the logging switch.
#pragma once

#include "logger.h"
#include "orvobasezentarinterfaces.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The folder of the protocol log: $XDG_STATE_HOME/orvo/ (default ~/.local/state/orvo/).
QString OrvoProtocolLogFolder();

// A raw frame with every password field of "li", "upw", "lr", "ups", "LA" and "LI" replaced by
// "*****" and its checksum byte by "*" (the checksum would betray the password's bytes). The
// log cannot tell whether a serial prefix of two or three numbers precedes the fields, so every
// position a password could take is masked. A frame it cannot read for certain (scrambled, stray
// control bytes, no closing ETX and checksum) keeps only its trigger. Other frames are unchanged.
QByteArray MaskFrameSecrets(const QByteArray& aFrame);

// aText on one line that cannot be mistaken for another: CR, LF and TAB as \r, \n and \t, every
// other control byte (0x00 to 0x1F and 0x7F) as \xNN, and the backslash itself as \\. Other
// bytes, Windows-1252 letters included, stay as they are.
QByteArray EscapeControlCharacters(const QByteArray& aText);

class TZentarFileLog final : public IOrvoBaseZentarLogging
{
public:
    explicit TZentarFileLog(bool aPersonalFolder, TOrvoClock aClock = {},
                            std::unique_ptr<IOrvoCleanTimer> aCleanTimer = {});
    ~TZentarFileLog() override;

    // Fits aText to aWidth bytes: padded with blanks on the right or cut.
    static QByteArray Fit(const QByteArray& aText, int aWidth);
    // The line of LogMessage before the "| " and the time stamp; text passed as given.
    // A day's file grows to at most this many bytes (100 MiB) unless set otherwise.
    static constexpr qint64 kDefaultDailyLimit = 100LL * 1024 * 1024;

    static QByteArray FormatMessageLine(int aConnectionID, int aKind, const QByteArray& aNetworkID,
                                        const QByteArray& aHost, int aPort, const QByteArray& aText);

    void WriteLog(int Kind, const QByteArray& Text) override;
    void LogMessage(int ConnectionID, int ClientConnectionID, int Kind, const QByteArray& NetworkID,
                    const QByteArray& Host, int Port, const QByteArray& Text) override;
    void SetVersionSource(IOrvoBaseZentar* Source) override;
    void SetName(const QByteArray& Name) override;
    void LogStarted() override;
    void LogEnded() override;
    void SetActive(bool Value) override;

    bool Active() const { return m_Active; }
    IOrvoBaseZentar* VersionSource() const { return m_VersionSource; }

    void SetLogFolder(const QString& aPath);
    void SetAutoCleanEnabled(bool aEnabled);
    void SetAutoCleanDays(int aDays);
    // 0: no limit.
    void SetDailyLimit(qint64 aBytes);

    TOrvo_BasicLogger& Logger() { return *m_Logger; }

private:
    void WriteBanner(const QByteArray& aLabel, const QByteArray& aValue);

    std::unique_ptr<TOrvo_BasicLogger> m_Logger;
    bool m_Active = true;
    IOrvoBaseZentar* m_VersionSource = nullptr;
};
