// Doubles for the logging tests: a hand-set clock, a hand-fired clean-up timer, and a home
// folder redirected into a temporary folder so that nothing reaches the real home.
#pragma once

#include "logger.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct TestClock
{
    QDateTime now{QDate(2009, 4, 22), QTime(10, 0)};
    TOrvoClock Function()
    {
        return [this] { return now; };
    }
};

class FakeCleanTimer final : public IOrvoCleanTimer
{
public:
    struct State
    {
        std::chrono::milliseconds interval{0};
        std::function<void()> tick;
        bool enabled = false;
    };
    explicit FakeCleanTimer(std::shared_ptr<State> aState) : m_State(std::move(aState)) {}
    void Setup(std::chrono::milliseconds aInterval, std::function<void()> aTick) override
    {
        m_State->interval = aInterval;
        m_State->tick = std::move(aTick);
    }
    void SetEnabled(bool aEnabled) override { m_State->enabled = aEnabled; }
    bool IsEnabled() const override { return m_State->enabled; }

private:
    std::shared_ptr<State> m_State;
};

// Points HOME and the XDG folders into a temporary folder for the life of the object.
class RedirectedHome
{
public:
    RedirectedHome()
    {
        for (const char* name : Names) {
            m_Saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("HOME", QFile::encodeName(m_Dir.path()));
    }
    ~RedirectedHome()
    {
        for (const Saved& saved : m_Saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    QString Path() const { return m_Dir.path(); }

private:
    static constexpr const char* Names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                            "XDG_DOCUMENTS_DIR"};
    struct Saved
    {
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_Dir;
    QList<Saved> m_Saved;
};

inline QByteArray ReadAll(const QString& aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a log file, without their CR LF.
inline QList<QByteArray> ReadLines(const QString& aPath)
{
    QList<QByteArray> lines = ReadAll(aPath).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        line.chop(1);
    }
    return lines;
}

inline void WriteFile(const QString& aPath, const QByteArray& aContent)
{
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << aPath.toStdString();
    file.write(aContent);
}
