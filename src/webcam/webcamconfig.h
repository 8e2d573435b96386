// What Quaylook is asked to show: its command line and the camera file of the data folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The three positional arguments that Quaydesk passes; each is present only when given.
struct TWebcamArguments
{
    std::optional<int> ClockNr;  // 0 when argument 1 is not a decimal integer
    std::optional<int> Language; // 1 Nederlands, 2 English, 3 Portuguese; 1 when not a number
    std::optional<QString> Description;
};

// aArguments without the program name; arguments after the third are ignored.
TWebcamArguments ReadWebcamArguments(const QStringList& aArguments);

// "$XDG_DATA_HOME/OrvoFarbidBrel/cameras.ini".
QString DefaultCameraFilePath();

// The value of key "clock" + aClockNr in section "cameras", blanks trimmed; empty when the file,
// the section or the key is missing.
QString ReadCameraAddress(const QString& aCameraFile, int aClockNr);

// The page to load for a camera address: only an absolute http or https address with a host.
// Anything else (file:, javascript:, a bare word) gives nullopt, so an installation file can
// never make the viewer open local files or run script.
std::optional<QUrl> CameraPageUrl(const QString& aAddress);
