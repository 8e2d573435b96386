// What one simulated auction plays: halls and their clocks with lots and step tables, the buyers
// who may log in (with their rights, sub-buyers and credit), the robot buyers in the halls and
// timed events. Read from JSON; every time is in scenario milliseconds (the speed factor scales
// them when the scenario runs).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct TSimStepRow
{
    int Threshold = 0; // hundredths; the row's step applies to prices above this up to the next row
    int Step = 1;      // hundredths per tick
};

struct TSimStepTable
{
    int TickMs = 100;
    QList<TSimStepRow> Rows; // ascending thresholds; the last lies above every price
};

struct TSimLot
{
    int Number = 0;
    int StartPrice = 0;   // hundredths
    int MinimumPrice = 0; // hundredths
    int Boxes = 0;
    int BoxWeight = 0;    // tenths of a kilogram per box
    QByteArray Vessel, Species, Size, Freshness, Presentation;
};

struct TSimClockSetup
{
    int Number = 0; // 1 to 20
    QByteArray ClusterID;
    QByteArray HallID;
    int StartAfterMs = 0;
    TSimStepTable StepTable;
    QList<TSimLot> Lots;
};

struct TSimHall
{
    QByteArray ID;
    QByteArray Name;      // shown as the auction name
    QByteArray ShortName;
    QByteArray AuctionCode; // the code invoices name this hall by
};

struct TSimSubBuyer
{
    QByteArray Number; // decimal: the client buys with it as its sub-number
    QByteArray Name;
    bool Allowed = true;
};

struct TSimClockRights
{
    int Clock = 0;
    QByteArray BuyerNumber; // decimal: the client's own button and sub-number
    int Rights = 1;
    QList<TSimSubBuyer> SubBuyers;
};

struct TSimInvoice
{
    QByteArray AuctionCode;
    QByteArray Stamp; // ddMMyyyyhhmm
};

struct TSimUser
{
    QByteArray Login; // upper case
    // Exactly one of the two: a clear demo password, or "sha256:<salt hex>:<digest hex>" of salt + password.
    QByteArray Password;
    QByteArray PasswordHash;
    qint64 CreditLimit = 0; // hundredths
    qint64 Balance = 0;     // hundredths, available at the last statement
    // The scenario gives "creditLimit" or "balance": buys are held to the balance (see simcredit.h).
    // Without either the user buys without limit and is sent no balance.
    bool HasCreditLine = false;
    QList<TSimInvoice> Invoices;
    QByteArray Message;
    QList<TSimClockRights> Clocks;

    bool PasswordMatches(const QByteArray& aPassword) const;
    const TSimClockRights* RightsAt(int aClock) const;
};

struct TSimRobots
{
    int Count = 0;
    double Appetite = 0.0; // chance that one robot wants a given offer
    int FirstBuyerNumber = 900;
};

struct TSimEvent
{
    // DropConnections: the peers named by Role drop every connection. PutLot: Lot is put on
    // clock ClockNr as the next lot it offers, so a lot a buyer watches for appears on demand.
    enum class TAction { DropConnections, PutLot };
    enum class TRole { Server, Gateway, Both };
    int AtMs = 0;
    TAction Action = TAction::DropConnections;
    TRole Role = TRole::Gateway;
    int ClockNr = 0;
    TSimLot Lot = {};
};

struct TSimTimings
{
    int AnnounceMs = 1500;     // lot shown before its clock starts
    int ResultMs = 2000;       // result shown before the next offer
    int AmountTimeoutMs = 10000;
    int FloorGraceTicks = 2;   // a run at its minimum waits this many ticks before "csp"
};

struct TSimThresholds
{
    int Good = 50, Average = 150, Bad = 500;
};

struct TSimScenario
{
    QByteArray Name;
    QByteArray NewsletterTitle;
    QByteArray NewsletterText;
    QByteArray GatewayID = "GW01";
    QByteArray GatewayLocalIP;  // empty: the gateway's listening address
    QByteArray GatewayPublicIP; // empty: the gateway's listening address
    TSimTimings Timings;
    TSimThresholds Thresholds;
    QList<TSimHall> Halls;
    QList<TSimClockSetup> Clocks;
    QList<TSimUser> Users;
    TSimRobots Robots;
    QList<TSimEvent> Events;

    const TSimUser* FindUser(const QByteArray& aLogin) const;
    const TSimHall* FindHall(const QByteArray& aID) const;
    const TSimClockSetup* FindClock(int aNumber) const;
};

struct TSimScenarioResult
{
    std::optional<TSimScenario> Scenario;
    QString Error; // names the entry at fault, e.g. "clocks[0].stepTable.rows: thresholds must ascend"
};

TSimScenarioResult ParseSimScenario(const QByteArray& aJson);
// The small scenario that ships with the program.
QByteArray DefaultSimScenarioText();
// True for an IPv4 address in 127.0.0.0/8: the simulator only ever listens on loopback.
bool IsLoopbackAddress(const QByteArray& aAddress);
