/*
 * Converts between raw S7 bytes and text, without any state between calls. When decoding, the
 * lengths in a string header are held to the bytes at hand, and data too short for a header or a
 * date gives nothing. When encoding, text is cut to the declared length; an S7 string then has a
 * fixed size, while plain characters vary with the text.
 */
#include "drivers/protocols/s7/text_values.h"

#include <algorithm>
#include <cstdio>

#include "drivers/protocols/common/bcd.h"

namespace nx::protocols::s7 {
namespace {

// The first six are read for the text; the last two must be present but do not show.
constexpr std::size_t kDateAndTimeBytes = 8;
constexpr unsigned kCenturyTurn = 90;  // two-digit years from here on are 19xx

unsigned BcdByte(std::uint8_t byte) { return static_cast<unsigned>(WeighBcdDigits(byte, 2)); }

}  // namespace

std::optional<std::string> DecodeDateAndTime(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kDateAndTimeBytes) return std::nullopt;
  const unsigned year = BcdByte(bytes[0]);
  const unsigned fullYear = year < kCenturyTurn ? 2000 + year : 1900 + year;
  const unsigned hour = BcdByte(bytes[3]);
  // Hours 0 and 12 both show as 12 and hour 13 as 1. AM or PM is taken from the full hour, since
  // the clock hour no longer tells them apart.
  const unsigned clockHour = hour % 12 == 0 ? 12 : hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%u/%u/%u %u:%02u:%02u %s", BcdByte(bytes[1]), BcdByte(bytes[2]), fullYear,
                clockHour, BcdByte(bytes[4]), BcdByte(bytes[5]), hour < 12 ? "AM" : "PM");
  return std::string(text);
}

std::optional<std::string> DecodeS7String(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return std::nullopt;
  // The 0 has to be replaced before the smaller length is taken, or such a string would come out
  // empty: a header of 0, 3 gives min(210, 3) = 3.
  const std::size_t maximum = bytes[0] == 0 ? kLongestS7String : bytes[0];
  const std::size_t current = bytes[1];
  const std::size_t available = bytes.size() - 2;
  const std::size_t shorter = std::min(maximum, current);
  // The header may promise more than arrived: 10, 10 followed by three characters gives 3, which
  // keeps the copy inside the data.
  const std::size_t length = shorter < available ? shorter : available;
  return std::string(bytes.begin() + 2, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(length));
}

std::string DecodeCharacters(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

std::vector<std::uint8_t> EncodeS7String(std::string_view text, std::size_t declared) {
  const std::size_t length = std::min(text.size(), declared);
  // Each length takes one header byte, so declared can be at most 255.
  std::vector<std::uint8_t> out(declared + 2, 0);
  out[0] = static_cast<std::uint8_t>(declared);
  out[1] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, out.begin() + 2);
  return out;
}

std::vector<std::uint8_t> EncodeCharacters(std::string_view text, std::size_t declared) {
  std::vector<std::uint8_t> out(text.begin(),
                                text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), declared)));
  // A text of exactly the declared length gets no 0; DecodeCharacters then stops at the end of the
  // data.
  if (text.size() < declared) out.push_back(0);
  return out;
}

}  // namespace nx::protocols::s7
