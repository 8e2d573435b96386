// Small helpers for the team tests: entries and purchases to record, and a data folder of its own.
#pragma once

#include "purchaserig.h"
#include "teamentry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Runs the event loop until aDone holds; false when it never did. The deadline only ends a test
// that went wrong: no check depends on how fast the worker was.
inline bool WaitFor(const std::function<bool()>& aDone, int aDeadlineMs = 20000)
{
    QDeadlineTimer deadline(aDeadlineMs);
    while (!aDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class TTeamFolderTest : public ::testing::Test
{
protected:
    // Ends in '/', like the data folder.
    QString Folder() const { return mFolder.path() + QLatin1Char('/'); }
    QString OutboxPath() const { return Folder() + "teamoutbox.db"; }

    QTemporaryDir mFolder;
};
