#include "drivers/protocols/ti505/hex_text.h"

namespace nx::ti505 {

std::optional<std::uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

void AppendHex(std::string& out, std::uint32_t value, std::size_t digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (std::size_t i = digits; i-- > 0;) out.push_back(kDigits[(value >> (4 * i)) & 0x0F]);
}

std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    const auto digit = HexDigit(c);
    if (!digit) return std::nullopt;
    value = value << 4 | *digit;
  }
  return value;
}

bool IsUpperHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::optional<std::uint32_t> ParseUpperHex(std::string_view text) {
  if (!IsUpperHex(text)) return std::nullopt;
  return ParseHex(text);
}

std::optional<std::vector<std::uint16_t>> ParseHexWords(std::string_view text) {
  if (text.size() % 4 != 0 || !IsUpperHex(text)) return std::nullopt;
  std::vector<std::uint16_t> words;
  words.reserve(text.size() / 4);
  for (std::size_t i = 0; i < text.size(); i += 4)
    words.push_back(static_cast<std::uint16_t>(*ParseUpperHex(text.substr(i, 4))));
  return words;
}

std::size_t HexFrameLength(std::span<const std::uint8_t> input) {
  if (input.empty()) return 0;
  if (input[0] != ':') return 1;
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i] == ';') return i + 1;
  }
  return 0;
}

}  // namespace nx::ti505
