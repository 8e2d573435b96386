// Shared enumerations and control bytes of the Zentar text form. The framing bytes and the
// connection enumerations belong to the transport below and come from its header; the text
// form adds its placeholders and delimiter.
#pragma once

#include "orvowire.h"

namespace OrvoControl {
constexpr char DelimiterPlaceholder = static_cast<char>(0xC9);
constexpr char CrPlaceholder = static_cast<char>(0xCA);
constexpr char LfPlaceholder = static_cast<char>(0xCB);
constexpr char DefaultDelimiter = ';';
} // namespace OrvoControl
