// Shared set-up of the window tests: the program's style sheet, a fake engine with the main
// window's wrapper, and the program's own engine made quiet for a test.
#pragma once

#include "clockengine.h"
#include "fakeclockengine.h"
#include "hostiletext.h"
#include "mainengine.h"
#include "mainwindow.h"
#include "clocktile.h"
#include "quaystyle.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A main window's options over a fake engine, without the newsletter: aFake is the engine once
// the window has made it; dialogs go to aExec, or are refused.
inline TMainWindowOptions FakeEngineWindowOptions(FakeClockEngine*& aFake, std::function<int(QDialog&)> aExec = {})
{
    TMainWindowOptions options;
    options.ShowNewsletter = false;
    options.CreateEngine = [&aFake] {
        auto engine = std::make_unique<TMainEngineOf<FakeClockEngine>>(std::make_unique<FakeClockEngine>());
        aFake = &engine->Engine();
        return engine;
    };
    options.ExecDialog = [aExec](QDialog& aDialog) { return aExec ? aExec(aDialog) : int(QDialog::Rejected); };
    return options;
}

// The program's own engine for the main window, kept from the machine: no command line, no pauses,
// no programs started. Its data folder is the one of XDG_DATA_HOME.
inline std::unique_ptr<IMainEngine> QuietClockEngine()
{
    TClockEngineEnvironment environment;
    environment.CommandLine = QStringList();
    environment.Pause = [](std::chrono::milliseconds) {};
    environment.StartProgram = [](const QString&, const QStringList&) { return false; };
    return std::make_unique<TMainEngineOf<TClockEngine>>(std::make_unique<TClockEngine>(std::move(environment)));
}

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override { QuayStyle::Apply(*qApp); }
};

// A UI test whose windows keep their files in a data folder of the case's own (XDG_DATA_HOME).
class UiTestWithDataHome : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(home.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    QTemporaryDir home;
    QByteArray oldDataHome;
};

// The colour a widget is painted with at a point (its background when nothing else is there).
inline QColor PaintedColour(QWidget* aWidget, QPoint aPoint)
{
    aWidget->ensurePolished();
    return aWidget->grab().toImage().pixelColor(aPoint);
}

// The text colour the style sheet gives a label.
inline QColor TextColour(QWidget* aWidget)
{
    aWidget->ensurePolished();
    return aWidget->palette().color(QPalette::WindowText);
}

// Drags the tile of aClockNr onto aTarget and drops it there when the target accepts it.
inline bool DropClockTile(QWidget& aTarget, int aClockNr)
{
    std::unique_ptr<QMimeData> data(TClockTile::MimeFor(aClockNr));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &drop);
    return true;
}
