/*
 * Connects the UI to the team recorder: the UI's notifications set the language of the status text
 * and turn login changes into recorder calls, and the recorder's status changes are passed on.
 */
#include "teamlink.h"

#include "uilanguage.h"

#include <QDateTime>

TTeamLink::TTeamLink(const QString& aDataFolder, std::shared_ptr<ITeamSink> aSink,
                     std::function<QByteArray()> aLoginID, QObject* aParent)
    : QObject(aParent), mRecorder(aDataFolder, std::move(aSink)), mLoginID(std::move(aLoginID))
{
    connect(&mRecorder, &TTeamRecorder::StatusChanged, this, &TTeamLink::StatusChanged);
}

QString TTeamLink::StatusText() const
{
    const TTeamStatus& status = mRecorder.Status();
    const QString text = UiLanguage::Text(mLanguage, "TTeamStatus", TeamStatusMessage(status));
    // The pending count is filled in only when the translated message has a %1 marker.
    return text.contains(QLatin1String("%1")) ? text.arg(status.Pending) : text;
}

bool TTeamLink::StatusIsProblem() const
{
    // Every state other than Connected is shown as a problem.
    return mRecorder.Status().State != TTeamStatus::TState::Connected;
}

void TTeamLink::Notify(int aCode, const QVariant& aValue)
{
    if (aCode == NotifyCode::Language) {
        mLanguage = aValue.toInt();
        // No status change happened, but the signal makes listeners fetch the text again in the
        // new language.
        emit StatusChanged();
    } else if (aCode == NotifyCode::LoggedIn) {
        // Told once per change: a line loss and a logout both end the presence.
        const bool loggedIn = aValue.toBool();
        // std::exchange stores the new value and returns the old; if they are equal, nothing is
        // recorded.
        if (loggedIn == std::exchange(mLoggedIn, loggedIn))
            return;
        if (loggedIn)
            mRecorder.LoggedIn(mLoginID(), QDateTime::currentDateTime());
        else
            mRecorder.LoggedOut(QDateTime::currentDateTime());
    }
}
