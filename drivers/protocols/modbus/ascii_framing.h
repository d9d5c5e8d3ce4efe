// Modbus ASCII: ':' , the bytes of unit, PDU and LRC as pairs of upper-case hexadecimal
// characters, then CR LF. The framing table works on the binary form (unit, PDU, LRC); the text
// conversion is separate, so the PDU code sees the same span as with the other framings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/cause.h"
#include "drivers/protocols/modbus/framing.h"

namespace nx::modbus {

// Binary form: unit, PDU, LRC.
inline constexpr std::size_t kAsciiMaxBinaryLength = 1 + kMaxPduLength + 1;
// Text form: ':', two characters per binary byte, CR LF.
inline constexpr std::size_t kAsciiMaxTextLength = 1 + 2 * kAsciiMaxBinaryLength + 2;

// The value of an upper-case hexadecimal digit ('0'-'9', 'A'-'F'), or -1 for any other character.
int AsciiHexDigit(std::uint8_t c);

// The two's complement of the 8-bit sum of the bytes.
std::uint8_t Lrc(std::span<const std::uint8_t> bytes);

extern const Framing kAsciiFraming;

// Writes the text of a binary ADU into `text`; returns its length, or 0 when it does not fit or
// the ADU is longer than kAsciiMaxBinaryLength.
std::size_t ToAsciiText(std::span<const std::uint8_t> binary, std::span<std::uint8_t> text);

// Converts a whole text frame (':' to LF) back to its binary form in `binary`, setting `length`.
// BadText for anything but ':', pairs of '0'-'9'/'A'-'F' and CR LF; TooLong beyond
// kAsciiMaxBinaryLength or the room in `binary`. The LRC is checked by kAsciiFraming.
Cause FromAsciiText(std::span<const std::uint8_t> text, std::span<std::uint8_t> binary, std::size_t& length);

}  // namespace nx::modbus
