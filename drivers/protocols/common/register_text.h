// Text held in 16-bit registers: 8-bit characters, two per register, high byte first or low
// byte first, ended by a zero byte or the field's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::protocols {

// The text of a field of `wire` (at most `maxBytes` of it), up to its first zero byte.
std::string TextFromRegisters(std::span<const std::uint8_t> wire, std::size_t maxBytes, bool lowFirst);

// The bytes that write `text` into a field of `fieldBytes`: the text and one or two zero bytes
// (to an even length), cut to the field; low byte first swaps the bytes of every register.
std::vector<std::uint8_t> TextToRegisters(std::string_view text, std::size_t fieldBytes, bool lowFirst);

}  // namespace nx::protocols
