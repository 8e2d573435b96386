// A clock engine in a temporary data folder with hand-set time, hand-fired timers, a recorded
// pause and a recorded program start, plus a logged-in buyer on a recording link.
#pragma once

#include "recordingclock.h"
#include "clockengine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class TSetWallClock final : public IWallClock
{
public:
    QDateTime Time = QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0));
    QDateTime Now() const override { return Time; }
};

// A list of wire fields written as C strings.
inline QList<QByteArray> Bytes(std::initializer_list<const char*> aTexts)
{
    QList<QByteArray> list;
    for (const char* text : aTexts)
        list.append(text);
    return list;
}

class TSetSteadyClock final : public ISteadyClock
{
public:
    TTimePoint Time = TTimePoint(std::chrono::hours(100));
    TTimePoint Now() const override { return Time; }
    void Advance(std::chrono::nanoseconds aTime) { Time += aTime; }
};

class EngineTest : public testing::Test
{
protected:
    static constexpr int Clock = 3;

    void SetUp() override
    {
        ASSERT_TRUE(mHome.isValid());
        mOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", mHome.path().toLocal8Bit());
    }

    void TearDown() override
    {
        DestroyEngine();
        qputenv("XDG_DATA_HOME", mOldDataHome);
    }

    // As the main window does: remove listeners and link, then free the engine.
    void DestroyEngine()
    {
        if (!Engine)
            return;
        Engine->RemoveListener(&ClockListener);
        Engine->RemoveListener(&AllListener);
        Engine->RemoveCommLink(&Link);
        Engine.reset();
    }

    QString DataFolder() const { return mHome.path() + QStringLiteral("/OrvoFarbidBrel/"); }
    QString FallbackFolder() const { return mHome.path() + QStringLiteral("/Documents"); }

    void WriteDataFile(const QString& aRelativePath, const QByteArray& aText) const
    {
        const QString path = DataFolder() + aRelativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }

    QByteArray ReadDataFile(const QString& aRelativePath) const
    {
        QFile file(DataFolder() + aRelativePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The engine with its listeners (one for Clock, one for no clock) and link registered.
    void MakeEngine()
    {
        TClockEngineEnvironment environment;
        environment.ProgramFolder = QStringLiteral("/opt/quaydesk/bin");
        environment.FallbackFolder = FallbackFolder();
        environment.CommandLine = CommandLine;
        environment.WallClock = Wall;
        environment.SteadyClock = Steady;
        environment.TimerFactory = UseRealTimers ? TClockTimerFactory(MakeLumenClockTimer) : Timers.Factory();
        environment.ConfirmTimerFactory =
            UseRealTimers ? TClockTimerFactory(MakeLumenClockTimer) : ConfirmTimers.Factory();
        environment.Pause = [this](std::chrono::milliseconds aTime) { Pauses.append(int(aTime.count())); };
        environment.StartProgram = [this](const QString& aProgram, const QStringList& aArguments) {
            Started.append(QStringList{aProgram} + aArguments);
            return true;
        };
        Engine = std::make_unique<TClockEngine>(std::move(environment));
        Engine->AddListener(&ClockListener);
        Engine->AddListener(&AllListener);
        Engine->AddCommLink(&Link);
    }

    // Logged in as BUYER7, following Clock with sub-buyer 7.
    void LogIn()
    {
        Engine->SetLoginID("buyer7");
        Engine->ConnectionStateChanged(&Link, ConnectionState::ServerLoggedIn, QByteArray(ServerNetworkID));
        Engine->ActivateClock(Clock, nullptr);
        Engine->SetSubnumber(nullptr, 7);
    }

    // A lot with step 10 at every price, ticking every 50 ms.
    void PrepareLot(int aStartPrice, int aMinimumPrice, const QByteArray& aCheckID = "A17", int aClockNr = Clock)
    {
        Engine->StepTableReceived(aClockNr, "50|0|10;1000000|10");
        Engine->LotDataReceived(&Link, aClockNr,
                                aCheckID + "|42|" + QByteArray::number(aStartPrice)
                                    + "|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|" + QByteArray::number(aMinimumPrice)
                                    + "|250|3120",
                                {}, {}, {}, {});
    }

    void ClearRecords()
    {
        ClockListener.Clear();
        AllListener.Clear();
        Link.Calls.clear();
    }

    std::shared_ptr<TSetWallClock> Wall = std::make_shared<TSetWallClock>();
    std::shared_ptr<TSetSteadyClock> Steady = std::make_shared<TSetSteadyClock>();
    QStringList CommandLine;
    bool UseRealTimers = false;
    TManualClockTimers Timers;
    // The timers that wait for the auction's answer to a buy.
    TManualClockTimers ConfirmTimers;
    QList<int> Pauses;
    QList<QStringList> Started;
    TRecordingClockListener ClockListener{Clock};
    TRecordingClockListener AllListener{0};
    TRecordingCommLink Link;
    std::unique_ptr<TClockEngine> Engine;

private:
    QTemporaryDir mHome;
    QByteArray mOldDataHome;
};
