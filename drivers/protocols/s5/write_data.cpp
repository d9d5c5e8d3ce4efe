/*
 * Builds the data of S5 write telegrams in two steps: the format functions turn a value into a
 * word or double word in host order, and AppendWord or AppendDword then puts it into the buffer in
 * the device's byte order. The number coding is left to the S5 and KG conversions; what is added
 * here is how values out of range are held.
 */
#include "drivers/protocols/s5/write_data.h"

#include <algorithm>

#include "drivers/protocols/s5/kg_float.h"
#include "drivers/protocols/s5/s5_numbers.h"

namespace nx::protocols::s5 {
namespace {

constexpr std::int64_t kHighestBcdWord = 9999;
constexpr std::int64_t kHighestBcdDword = 99999999;

}  // namespace

void AppendWord(std::vector<std::uint8_t>& out, std::uint16_t word, ByteOrder order) {
  const auto high = static_cast<std::uint8_t>(word >> 8);
  const auto low = static_cast<std::uint8_t>(word);
  if (order == ByteOrder::HighFirst) {
    out.insert(out.end(), {high, low});
  } else {
    out.insert(out.end(), {low, high});
  }
}

void AppendDword(std::vector<std::uint8_t>& out, std::uint32_t dword, ByteOrder order) {
  const auto high = static_cast<std::uint16_t>(dword >> 16);
  const auto low = static_cast<std::uint16_t>(dword);
  // The order applies to the two words and to the bytes within each, so LowFirst reverses all
  // four: 0x11223344 becomes 44 33 22 11.
  AppendWord(out, order == ByteOrder::HighFirst ? high : low, order);
  AppendWord(out, order == ByteOrder::HighFirst ? low : high, order);
}

std::uint16_t ReadWord(std::span<const std::uint8_t> data, ByteOrder order) {
  const std::uint8_t first = data[0];
  const std::uint8_t second = data[1];
  return order == ByteOrder::HighFirst ? static_cast<std::uint16_t>(first << 8 | second)
                                       : static_cast<std::uint16_t>(second << 8 | first);
}

std::uint32_t ReadDword(std::span<const std::uint8_t> data, ByteOrder order) {
  // Held in 32 bits so that the shift by 16 below cannot run into a sign bit.
  const std::uint32_t first = ReadWord(data.first(2), order);
  const std::uint32_t second = ReadWord(data.subspan(2, 2), order);
  return order == ByteOrder::HighFirst ? first << 16 | second : second << 16 | first;
}

std::uint16_t WordWithBit(std::uint16_t word, std::uint16_t mask, bool on) {
  return static_cast<std::uint16_t>(on ? word | mask : word & ~mask);
}

std::uint16_t WordWithByte(std::uint16_t word, std::uint16_t mask, std::uint8_t value, bool lowByte) {
  const auto placed = static_cast<std::uint16_t>(lowByte ? value : value << 8);
  // The old bits must be cleared before the OR; if the mask named the other byte, old and new bits
  // would mix.
  return static_cast<std::uint16_t>((word & ~mask) | placed);
}

// The cast wraps before the count is held, so -1 is sent as 999 and not as 0.
std::uint16_t KcWriteWord(std::int64_t value) { return CounterToBcd(static_cast<std::uint16_t>(value)); }

std::uint16_t KtWriteWord(std::int64_t ms) { return MsToTimeWord(ms, NegativeTime::Zero); }

std::uint32_t KgWriteDword(float value) { return FloatToKg(value).value_or(0); }

// Only the upper end needs holding here, since WordToBcd already codes negatives as 0 but would do
// the same to 10000.
std::uint16_t BcdWriteWord(std::int64_t value) { return WordToBcd(std::min(value, kHighestBcdWord)); }

std::uint32_t BcdWriteDword(std::int64_t value) { return DwordToBcd(std::min(value, kHighestBcdDword)); }

std::vector<std::uint8_t> StringWriteData(std::string_view text, std::size_t maxLength) {
  const std::size_t length = std::min(text.size(), maxLength);
  std::vector<std::uint8_t> data(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  // The terminator comes before the padding: "AB" grows to 3 bytes and then 4, while "ABC" is
  // already whole with its terminator.
  if (length < maxLength) data.push_back(0);
  if (data.size() % 2 != 0) data.push_back(0);
  return data;
}

}  // namespace nx::protocols::s5
