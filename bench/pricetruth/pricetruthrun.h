// One row of the price-truth bench: quaysim as a child process on its own loopback pair, with a
// line of its own emulation, and the desk headless in this process (the real clock engine and
// communication module with the engine library) logged in as DEMO, following clock 1. At every
// clock start the buy key is pressed once at a random moment of the run; quaysim's log says where
// its clock stood when each buy arrived.
#pragma once

#include "arrivaltally.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct TPriceTruthRow
{
    QByteArray Name;        // what --rows picks it by
    int StepMs = 25;        // the announced step time, real milliseconds
    double Speed = 1.0;     // quaysim's --speed: the scenario's step time is StepMs x Speed
    int ScenarioTickMs = 0; // 0: StepMs x Speed rounded
    int DelayMs = 0;        // quaysim's emulated line, each way
    int JitterMs = 0;
    double LossPercent = 0.0;
    bool Lead = true;       // the desk's line-delay lead ([LINE] COMPENSATEDELAY)
    double PressFromSteps = 0.0; // the key falls uniformly in [From, From + Span) steps after the desk saw the start
    double PressSpanSteps = 20.0;
    int StartPrice = 5000;  // hundredths; the run steps 10 at every price
    int MinimumPrice = 1000;
};

struct TPriceTruthResult
{
    bool Ok = false;
    QString Error;
    int Pressed = 0;
    int DeskRefused = 0; // presses the desk sent nothing for
    TArrivalTally Tally;
    double RoundTripMs = 0.0; // the desk's estimate of the gateway line at the end
};

// aPair (0..126) picks the addresses 127.0.97.(2 aPair + 1) and + 2. aLogFile: where quaysim's
// log goes, empty for nowhere.
TPriceTruthResult RunPriceTruthRow(const TPriceTruthRow& aRow, int aBuys, int aPair, std::uint32_t aSeed,
                                   const QString& aLogFile);

// "20 ms +/- 5 ms each way, 1% loss" or "loopback".
QByteArray LineText(const TPriceTruthRow& aRow);
