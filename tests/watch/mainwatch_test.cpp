// The watch list in the program's main window over the real engine: it is there, its button and
// strip are in sight, and Esc disarms every auto-buy wherever the key lands.
#include "autobuybar.h"
#include "unclockframe.h"
#include "unclockengine.h"
#include "unmain.h"
#include "watchlink.h"
#include "watchlist.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        TMainWindowOptions options;
        options.ShowNewsletter = false;
        options.CreateEngine = [] {
            TClockEngineEnvironment environment;
            environment.CommandLine = QStringList();
            environment.Pause = [](std::chrono::milliseconds) {};
            environment.StartProgram = [](const QString&, const QStringList&) { return false; };
            return std::make_unique<TMainEngineOf<TClockEngine>>(std::make_unique<TClockEngine>(std::move(environment)));
        };
        window = std::make_unique<TfrmMain>(std::move(options));
    }

    void TearDown() override
    {
        window.reset();
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    QTemporaryDir home;
    QByteArray oldDataHome;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWatch, EscDisarmsFromAnyWidgetAndTheWatchControlsAreInSight)
{
    ASSERT_NE(window->Watch(), nullptr);
    ASSERT_NE(window->WatchButton(), nullptr);
    ASSERT_NE(window->AutoBuyBar(), nullptr);
    EXPECT_EQ(window->WatchButton()->text(), "Lotes a vigiar");
    EXPECT_TRUE(window->rect().contains(window->AutoBuyBar()->geometry()));
    EXPECT_FALSE(window->AutoBuyBar()->geometry().intersects(window->Clock1()->geometry()));
    EXPECT_FALSE(window->AutoBuyBar()->geometry().intersects(window->PurchasesFrame()->geometry()));

    TAutoBuyArming& arming = window->Watch()->List().Arming();
    for (QWidget* target : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(window->Clock2())}) {
        arming.Arm();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(arming.IsArmed()) << target->objectName().toStdString();
    }
    // Another key leaves it armed.
    arming.Arm();
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_TRUE(arming.IsArmed());
}

} // namespace
