// The team desk's ties to the main window, made only when "[TEAM] DATABASE=" is set: the recorder
// that keeps the outbox (the engine's purchase journal and a listener of its sales), the desk's
// logins and logouts as presence, and the status line "Equipa desligada - 12 por enviar" in the
// buyer's language. The main window registers it with the engine and drops it before the engine.
#pragma once

#include "clockcommon.h"
#include "teamrecorder.h"

#include <QObject>
#include <QString>

#include <functional>

class TTeamLink final : public QObject, public IClockListener
{
    Q_OBJECT

public:
    // aDataFolder ends in '/'. aLoginID gives the desk's login identity at a login.
    TTeamLink(const QString& aDataFolder, std::shared_ptr<ITeamSink> aSink, std::function<QByteArray()> aLoginID,
              QObject* aParent = nullptr);

    TTeamRecorder& Recorder() { return mRecorder; }
    void Start() { mRecorder.Start(); }
    // The status line in the buyer's language.
    QString StatusText() const;
    // Whether the line reports a problem (shown in the warning colour).
    bool StatusIsProblem() const;

    // --- IClockListener: the language and the login ---
    void ClearDisplay() override {}
    void AttachEngine(TCallbackInterfaceObject* /*aEngine*/) override {}
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo& /*aInfo*/) override {}
    void ClockStateChanged(int /*aClockNr*/, const QByteArray& /*aAuctionName*/, bool /*aActive*/) override {}
    int GetClockNr() const override { return 0; }
    void RequestAmount(int /*aTimeoutMs*/, int /*aMaxAmount*/) override {}

signals:
    // The status line changed (its words or its language).
    void StatusChanged();

private:
    TTeamRecorder mRecorder;
    std::function<QByteArray()> mLoginID;
    int mLanguage = 0;
    bool mLoggedIn = false;
};
