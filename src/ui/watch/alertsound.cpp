/*
 * Plays the watch alert chime through a QSoundEffect that is built only when a default audio
 * output exists. Without one, or after loading fails, CanPlay is false and Play only counts the
 * silent attempt. The reason goes to the quay.watch.sound log at most once per object.
 */
#include "alertsound.h"

#include <QLoggingCategory>
#include <QMediaDevices>
#include <QAudioDevice>
#include <QSoundEffect>

Q_LOGGING_CATEGORY(lcAlertSound, "quay.watch.sound")

QUrl TAlertSound::DefaultSource()
{
    return QUrl(QStringLiteral("qrc:/watch/alert.wav"));
}

TAlertSound::TAlertSound(QObject* aParent, const QUrl& aSource) : QObject(aParent)
{
    // With no output device no effect is built, so mEffect stays null and every later Play counts
    // as silent.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        ReportSilence("no audio output device");
        return;
    }
    mEffect = new QSoundEffect(this);
    mEffect->setSource(aSource);
    mEffect->setVolume(0.8f);
    // The effect loads its source in the background, so an error found later still silences Play
    // through CanPlay.
    connect(mEffect, &QSoundEffect::statusChanged, this, [this] {
        if (mEffect->status() == QSoundEffect::Error)
            ReportSilence("the alert sound could not be loaded");
    });
}

TAlertSound::~TAlertSound() = default;

bool TAlertSound::CanPlay() const
{
    return mEffect != nullptr && mEffect->status() != QSoundEffect::Error;
}

void TAlertSound::Play()
{
    if (!CanPlay()) {
        ++mSilentPlays;
        return;
    }
    mEffect->play();
}

void TAlertSound::ReportSilence(const char* aWhy)
{
    // One line for the whole run: an alert every few seconds must not flood the log.
    if (mReported)
        return;
    mReported = true;
    qCInfo(lcAlertSound) << "watch alerts are silent:" << aWhy;
}
