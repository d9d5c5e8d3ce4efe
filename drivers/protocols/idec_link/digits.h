// The two ways the Idec computer links write numbers in characters. Nibble characters: a value
// 0-15 is '0' + value, so 10-15 are ':', ';', '<', '=', '>' and '?'. Hex characters: upper-case
// hexadecimal digits. A byte is two characters, high nibble first. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::idec {

enum class Digits : std::uint8_t { Nibble, Hex };

// `value` as `count` characters, the most significant first.
void AppendDigits(std::string& out, std::uint32_t value, std::size_t count, Digits digits);
// The value of characters written so; none when one is not a digit of the form.
std::optional<std::uint32_t> ReadDigits(std::string_view text, Digits digits);
// Bytes as two characters each; none when the text's length is odd or a character is wrong.
void AppendBytes(std::string& out, std::span<const std::uint8_t> bytes, Digits digits);
std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view text, Digits digits);

}  // namespace nx::idec
