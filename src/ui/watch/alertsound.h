// The short chime of a watch alert, shipped in the program's resources. Without an audio device
// the alert is silent: no error, one line in the log.
#pragma once

#include <QObject>
#include <QUrl>

class QSoundEffect;

class TAlertSound final : public QObject
{
    Q_OBJECT

public:
    // The chime compiled into the watch library.
    static QUrl DefaultSource();

    explicit TAlertSound(QObject* aParent = nullptr, const QUrl& aSource = DefaultSource());
    ~TAlertSound() override;

    // Plays the chime once; does nothing when no sound can be played.
    void Play();
    // False when there is no audio output or the sound could not be loaded.
    bool CanPlay() const;
    // Times Play found no way to sound (for tests).
    int SilentPlays() const { return mSilentPlays; }

private:
    void ReportSilence(const char* aWhy);

    QSoundEffect* mEffect = nullptr;
    bool mReported = false;
    int mSilentPlays = 0;
};
