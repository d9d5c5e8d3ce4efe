#include "drivers/protocols/melsec/fx_link_data.h"

#include <cstdio>

namespace nx::protocols::melsec {
namespace {

constexpr std::size_t kBitsPerByte = 8;
constexpr std::size_t kCounterBytes = 4;

}  // namespace

std::vector<std::uint8_t> PointCharactersAsBits(std::span<const std::uint8_t> characters) {
  std::vector<std::uint8_t> bytes((characters.size() + kBitsPerByte - 1) / kBitsPerByte);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] != '0') bytes[i / kBitsPerByte] |= static_cast<std::uint8_t>(1u << (i % kBitsPerByte));
  }
  return bytes;
}

std::vector<std::uint8_t> CounterWordsLowFirst(std::span<const std::uint8_t> words) {
  std::vector<std::uint8_t> values;
  for (std::size_t i = 0; i + kCounterBytes <= words.size(); i += kCounterBytes) {
    values.insert(values.end(), {words[i + 2], words[i + 3], words[i], words[i + 1]});
  }
  return values;
}

std::string LongAsHex(std::uint32_t value, bool counter) {
  const std::uint32_t wire = counter ? value : (value << 16 | value >> 16);
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(wire));
  return text;
}

}  // namespace nx::protocols::melsec
