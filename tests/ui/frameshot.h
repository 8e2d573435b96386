// Screenshots for the user guide, taken by the frame tests when QUAYDESK_SHOT_DIR names a folder.
#pragma once

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

// Saves a grab of aWidget as aName in QUAYDESK_SHOT_DIR; does nothing without it.
inline void ShootFrame(QWidget& aWidget, const char* aName)
{
    const QString folder = qEnvironmentVariable("QUAYDESK_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    aWidget.show();
    EXPECT_TRUE(aWidget.grab().save(folder + QLatin1Char('/') + QLatin1String(aName)));
}
