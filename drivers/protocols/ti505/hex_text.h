// Upper-case hex text as the 505 protocols write it, and its reading back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::ti505 {

// The value of one hex digit in either case; nothing for any other character.
std::optional<std::uint8_t> HexDigit(char c);

// `digits` upper-case hex digits of `value` (its low 4 * `digits` bits) appended to `out`.
void AppendHex(std::string& out, std::uint32_t value, std::size_t digits);

// The value that `text` (at most 8 hex digits) spells; nothing when empty, too long or when a
// character is no hex digit.
std::optional<std::uint32_t> ParseHex(std::string_view text);

// Whether every character of `text` is a digit or one of "A" to "F".
bool IsUpperHex(std::string_view text);
// ParseHex of text that IsUpperHex.
std::optional<std::uint32_t> ParseUpperHex(std::string_view text);

// The words `text` spells, four upper-case hex digits each; nothing when it is not whole words.
std::optional<std::vector<std::uint16_t>> ParseHexWords(std::string_view text);

// The length of the ':' to ';' hex frame at the head of `input` once its ';' has come, 0 while
// it has not, and 1 when `input` starts with another byte (one to pass over).
std::size_t HexFrameLength(std::span<const std::uint8_t> input);

}  // namespace nx::ti505
