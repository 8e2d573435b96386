// What the transport and the message layer above it agree on at the wire: the kinds of
// connection, the direction of a frame, and the control bytes that frame a message. The engine
// library needs them without knowing the text form; the message layer adds its own bytes on top.
#pragma once

#include <cstdint>

enum class TOrvoConnectionType : std::uint8_t { ctCustom = 0, ctMultiCast = 1, ctTCP = 2, ctUDPUnicast = 3 };

enum class TOrvoDataDirection { ddIn, ddOut, ddNone };

namespace OrvoControl {
constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char DLE = 0x10;
constexpr char ESC = 0x1B;
} // namespace OrvoControl
