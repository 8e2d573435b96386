// The market's ties to the main window: the recorder of every sale the engine sees, the clock
// frames' going-price lines kept up to date, the clean-up of old sales at login, and the one
// message that the market history is not being recorded. The main window makes one when the
// engine can report sales, registers it and its recorder with the engine, and drops it before
// the engine goes.
#pragma once

#include "clockevents.h"
#include "marketrecorder.h"
#include "clockcommon.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// A place that shows a going-price line: the clock it shows now, and how to show a line there.
struct TMarketLineTarget
{
    std::function<int()> ClockNr;
    std::function<void(const QString& aLine)> Show;
};

class TMarketLink final : public QObject, public IClockListener, public IClockEventListener
{
    Q_OBJECT

public:
    // aDataFolder ends in '/': the market file and "farbid.ini" (its keep-days setting) are there.
    TMarketLink(const QString& aDataFolder, QList<TMarketLineTarget> aTargets, QObject* aParent = nullptr);
    ~TMarketLink() override;

    TMarketRecorder& Recorder() { return mRecorder; }
    const QString& MarketFile() const { return mRecorder.Path(); }
    int Language() const { return mLanguage; }
    // Why the market history is not recorded, in the buyer's language; empty while recording.
    QString ProblemText() const;

    // Opens the file on the recorder's worker.
    void Start();
    // Shows each target the line of the lot now on its clock.
    void RefreshLines();

    // --- IClockListener: the language and the login ---
    void ClearDisplay() override;
    void AttachEngine(TCallbackInterfaceObject* /*aEngine*/) override {}
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo& /*aInfo*/) override {}
    void ClockStateChanged(int aClockNr, const QByteArray& aAuctionName, bool aActive) override;
    int GetClockNr() const override { return 0; }
    void RequestAmount(int /*aTimeoutMs*/, int /*aMaxAmount*/) override {}

    // --- IClockEventListener: which lot is on which clock ---
    void LotAnnounced(const TClockInfo& aClock) override;
    void ClockStarted(const TClockInfo& aClock) override;
    // Only notices that a frame was given another clock: one comparison per frame and step.
    void PriceTicked(const TClockInfo& aClock) override;

signals:
    // Something the buyer must know about his market history, in his language: that it is not
    // being recorded and why (once), or that a damaged file was moved aside.
    void RecordingProblem(const QString& aText);
    void LanguageChanged(int aLanguage);

private:
    struct TLotOnClock
    {
        QByteArray Auction;
        TMarketKey Key;
    };

    void Remember(const TClockInfo& aClock);

    QString mSettingsFile;
    QList<TMarketLineTarget> mTargets;
    TMarketRecorder mRecorder;
    QHash<int, TLotOnClock> mLots;
    QList<int> mShownClocks; // the clock of each target at the last refresh
    int mLanguage = LanguageIndex::Portuguese;
    QString mFailureReason;
};
