// Text held in Modbus registers: 8-bit characters, two per register, high byte first ("H")
// or low byte first ("L"), ended by a zero byte or the field's end.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace nx::modbus_values {

// The text of a field of `wire` (at most `maxBytes` of it), up to its first zero byte.
std::string TextFromRegisters(std::span<const BYTE> wire, std::size_t maxBytes, bool lowFirst);

// The bytes that write `text` into a field of `fieldBytes`: the text and one or two zero bytes
// (to an even length), cut to the field; "L" swaps the bytes of every register.
std::vector<BYTE> TextToRegisters(std::string_view text, std::size_t fieldBytes, bool lowFirst);

}  // namespace nx::modbus_values
