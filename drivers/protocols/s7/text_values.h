// Text values of S7 addresses: DATE_AND_TIME (8 BCD bytes) shown as a date and a 12-hour time,
// S7 strings (maximum length, current length, characters) and plain characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::protocols::s7 {

// The 8 bytes of a DATE_AND_TIME as "month/day/year hour:mm:ss AM|PM"; years 90 to 99 are
// 1990 to 1999, 0 to 89 are 2000 to 2089. Nothing for fewer than 8 bytes.
std::optional<std::string> DecodeDateAndTime(std::span<const std::uint8_t> bytes);

// The characters of an S7 string received whole (its two header bytes first): up to the
// smaller of its two lengths when that ends inside the data, else to the end of the data.
// Nothing for fewer than 2 bytes.
std::optional<std::string> DecodeS7String(std::span<const std::uint8_t> bytes);
// Plain characters: the bytes up to the first 0, or all of them.
std::string DecodeCharacters(std::span<const std::uint8_t> bytes);

// The longest S7 string (a maximum length of 0 in the header stands for it too).
inline constexpr std::size_t kLongestS7String = 210;

// An S7 string of `declared` characters (declared + 2 bytes): its header, the text cut to the
// declared length, zeros after it.
std::vector<std::uint8_t> EncodeS7String(std::string_view text, std::size_t declared);
// Plain characters: the text cut to `declared`, with a 0 after it when it is shorter.
std::vector<std::uint8_t> EncodeCharacters(std::string_view text, std::size_t declared);

}  // namespace nx::protocols::s7
