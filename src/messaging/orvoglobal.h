// Shared enumerations and control bytes of the Zentar text form.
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
constexpr char DelimiterPlaceholder = static_cast<char>(0xC9);
constexpr char CrPlaceholder = static_cast<char>(0xCA);
constexpr char LfPlaceholder = static_cast<char>(0xCB);
constexpr char DefaultDelimiter = ';';
} // namespace OrvoControl
