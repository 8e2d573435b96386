// One Zentar message on its way: where it goes (or came from) and what it carries.
#pragma once

#include "orvohelper.h"

#include <QByteArray>

#include <cstdint>

class TOrvoConnectedUserItem;

struct TOrvoRouteInformation
{
    int ConnectionID = -1;
    TOrvoConnectionType ConnectionType = TOrvoConnectionType::ctCustom;
    int UserNumber = 0;       // destination user's number (sending); first prefix number (receiving)
    int SerialNumber = 0;
    int ResendCount = 0;      // 0 for the first transmission
    QByteArray NetworkID;     // destination peer (sending); empty after parsing
    QByteArray Trigger;
    QByteArray IPAddress;     // destination address or multicast group
    int Port = 0;
    bool CheckSerial = false; // duplicate check wanted (receiving)
    bool Scramble = false;
    int ResendInterval = 0;   // milliseconds between resends, from the connection
    bool UseSerialNumbers = false;
    bool Valid = false;
    // The destination's entry in the users table, while the message is being sent. A queued
    // copy never holds it: the user may be gone by the time of a resend.
    TOrvoConnectedUserItem* User = nullptr;
};

struct TOrvoMessage
{
    TOrvoRouteInformation Route;
    QByteArray Trigger;
    TVariantArray Data;
    std::uint32_t DueTick = 0; // millisecond tick of the next resend
};
