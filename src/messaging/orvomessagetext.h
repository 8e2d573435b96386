// The frame text of one Zentar message, built and parsed. These take every fact they need from
// the route and the connection as arguments, so the base component only calls them.
//
//   SOH trigger STX [serial prefix] data ETX checksum
//
// data is each field escaped and followed by the delimiter; when scrambled, ESC and then the
// data XOR the scramble key. The checksum covers prefix, data and ETX.
#pragma once

#include "orvohelper.h"

#include <cstdint>

// The scramble key is a setting; this is its built-in value. Its high bit is set so that plain
// ASCII never scrambles into a control byte.
constexpr std::uint8_t kDefaultScrambleKey = 0xB5;

struct TOrvoTextForm
{
    char delimiter = OrvoControl::DefaultDelimiter;
    bool useMessageDelimiterDLE = false;
    std::uint8_t scrambleKey = kDefaultScrambleKey;
};

// What the route and the connection say about one outgoing message.
struct TOrvoOutgoingFacts
{
    TOrvoConnectionType connectionType = TOrvoConnectionType::ctCustom;
    bool useSerialNumbers = false;
    bool scramble = false;
    int destinationUserNumber = 0; // prefix of ctUDPUnicast
    int serialNumber = 0;          // chosen by the caller for the first send, kept for resends
    int resendCount = 0;
};

QByteArray BuildMessageText(const QByteArray& aTrigger, const TVariantArray& aFields,
                            const TOrvoOutgoingFacts& aFacts, const TOrvoTextForm& aForm = {});

// The data part alone: every field escaped and followed by the delimiter.
QByteArray BuildDataText(const TVariantArray& aFields, const TOrvoTextForm& aForm);

struct TOrvoParsedText
{
    bool valid = false;
    QByteArray trigger;
    TVariantArray fields; // the last element is the ETX-and-checksum pair
    int connectionID = 0;
    TOrvoConnectionType connectionType = TOrvoConnectionType::ctCustom;
    int userNumber = 0;
    int serialNumber = 0;
    int resendCount = 0;
    bool checkSerial = false;
    bool scramble = false;
};

// What the engine says about the connection a text arrived on.
struct TOrvoConnectionFacts
{
    TOrvoConnectionType connectionType = TOrvoConnectionType::ctCustom;
    bool useSerialNumbers = false;
};

TOrvoParsedText ParseMessageText(int aConnectionID, const QByteArray& aDataGram,
                                 const TOrvoConnectionFacts& aConnection, const TOrvoTextForm& aForm = {});
