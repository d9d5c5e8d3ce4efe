#include "drivers/protocols/idec_link/digits.h"

namespace nx::idec {
namespace {

char DigitOf(std::uint32_t nibble, Digits digits) {
  if (digits == Digits::Nibble || nibble < 10) return static_cast<char>('0' + nibble);
  return static_cast<char>('A' + nibble - 10);
}

std::optional<std::uint32_t> NibbleOf(char c, Digits digits) {
  if (digits == Digits::Nibble) {
    if (c < '0' || c > '?') return std::nullopt;
    return static_cast<std::uint32_t>(c - '0');
  }
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

}  // namespace

void AppendDigits(std::string& out, std::uint32_t value, std::size_t count, Digits digits) {
  for (std::size_t i = count; i-- > 0;) out.push_back(DigitOf((value >> (4 * i)) & 0xF, digits));
}

std::optional<std::uint32_t> ReadDigits(std::string_view text, Digits digits) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    const auto nibble = NibbleOf(c, digits);
    if (!nibble) return std::nullopt;
    value = value << 4 | *nibble;
  }
  return value;
}

void AppendBytes(std::string& out, std::span<const std::uint8_t> bytes, Digits digits) {
  for (const std::uint8_t byte : bytes) AppendDigits(out, byte, 2, digits);
}

std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view text, Digits digits) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto byte = ReadDigits(text.substr(i, 2), digits);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*byte));
  }
  return bytes;
}

}  // namespace nx::idec
