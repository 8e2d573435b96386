/*
 * Turns Quaylook's inputs into checked values: the positional command-line arguments, the camera
 * address kept per clock in a profile file, and the page URL for that address. Bad input falls
 * back to a default, an empty string or nullopt instead of failing.
 */
#include "webcamconfig.h"

#include "datafolder.h"
#include "profilefile.h"
#include "windows1252.h"

namespace {

// Trims first, so " 7 " gives 7; an empty or non-decimal text such as "7a" gives nullopt.
std::optional<int> DecimalInteger(const QString& aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TWebcamArguments ReadWebcamArguments(const QStringList& aArguments)
{
    TWebcamArguments arguments;
    if (aArguments.size() >= 1)
        arguments.ClockNr = DecimalInteger(aArguments[0]).value_or(0);
    if (aArguments.size() >= 2)
        arguments.Language = DecimalInteger(aArguments[1]).value_or(1);
    if (aArguments.size() >= 3)
        arguments.Description = aArguments[2];
    return arguments;
}

QString DefaultCameraFilePath()
{
    return DataFolderPath() + QLatin1String(DataFile::Cameras);
}

QString ReadCameraAddress(const QString& aCameraFile, int aClockNr)
{
    const QByteArray key = "clock" + QByteArray::number(aClockNr);
    return FromWindows1252(TProfileFile(aCameraFile).ReadString("cameras", key, {})).trimmed();
}

std::optional<QUrl> CameraPageUrl(const QString& aAddress)
{
    const QUrl url(aAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return url;
}
