/*
 * Converts between milliseconds, plain numbers and the S5 controllers' timer, counter and BCD
 * words. Reading masks and weighs the digits, and the time base scales them. Writing a time goes
 * through BaseAndCount, which caps it and picks the base; the BCD and the plain timer word differ
 * only in how they code that count. All functions are stateless.
 */
#include "drivers/protocols/s5/s5_numbers.h"

#include <utility>

#include "drivers/protocols/common/bcd.h"

namespace nx::protocols::s5 {
namespace {

constexpr std::uint32_t kBaseMs[] = {10, 100, 1000, 10000};
constexpr unsigned kTimeDigits = 3;
constexpr std::uint16_t kDigitsMask = 0x0FFF;
constexpr unsigned kBaseShift = 12;

// The sign is tested before the cast, since a negative value would turn into a huge unsigned one.
std::uint64_t BcdOrZero(std::int64_t value, unsigned digits) {
  if (value < 0) return 0;
  return ToBcd(static_cast<std::uint64_t>(value), digits).value_or(0);
}

// The finest base that holds a time of 0 to the longest, and its count.
std::pair<unsigned, std::uint64_t> BaseAndCount(std::int64_t ms) {
  // Capping first keeps the count within 999 even in the coarsest base. 9991 ms exceeds 999 x 10
  // ms, so it takes base 1 and count 99, which is 9900 ms.
  const std::uint64_t held = ms > kLongestTimeMs ? kLongestTimeMs : static_cast<std::uint64_t>(ms);
  unsigned base = 0;
  while (base < 3 && held > kHighestCount * std::uint64_t{kBaseMs[base]}) ++base;
  return {base, held / kBaseMs[base]};
}

}  // namespace

std::uint32_t TimeWordToMs(std::uint16_t word) {
  const auto count = static_cast<std::uint32_t>(WeighBcdDigits(word & kDigitsMask, kTimeDigits));
  // Bits 14 and 15 are masked off, so the index stays within the four bases.
  return count * kBaseMs[(word >> kBaseShift) & 3];
}

std::uint32_t PlainTimeWordToMs(std::uint16_t word) {
  return static_cast<std::uint32_t>(word & kDigitsMask) * kBaseMs[(word >> kBaseShift) & 3];
}

std::uint16_t MsToTimeWord(std::int64_t ms, NegativeTime negative) {
  if (ms < 0) return negative == NegativeTime::LowBits ? static_cast<std::uint16_t>(ms & 0xFFFF) : 0;
  const auto [base, count] = BaseAndCount(ms);
  // The count has at most three digits here, so ToBcd has a value to dereference.
  return static_cast<std::uint16_t>(base << kBaseShift | *ToBcd(count, kTimeDigits));
}

std::uint16_t MsToPlainTimeWord(std::int64_t ms) {
  if (ms < 0) return 0;
  const auto [base, count] = BaseAndCount(ms);
  return static_cast<std::uint16_t>(base << kBaseShift | count);
}

std::uint16_t CounterFromBcd(std::uint16_t word) {
  // All four nibbles are weighed: 0x1234 gives 1234 and is held to 999, not read as 234.
  const std::uint16_t count = WordFromBcd(word);
  return count > kHighestCount ? kHighestCount : count;
}

std::uint16_t CounterToBcd(std::int64_t count) {
  const std::int64_t held = count < 0 ? 0 : (count > kHighestCount ? kHighestCount : count);
  return static_cast<std::uint16_t>(BcdOrZero(held, kTimeDigits));
}

std::uint16_t WordFromBcd(std::uint16_t bcd) { return static_cast<std::uint16_t>(WeighBcdDigits(bcd, 4)); }
std::uint32_t DwordFromBcd(std::uint32_t bcd) { return static_cast<std::uint32_t>(WeighBcdDigits(bcd, 8)); }
std::uint16_t WordToBcd(std::int64_t value) { return static_cast<std::uint16_t>(BcdOrZero(value, 4)); }
std::uint32_t DwordToBcd(std::int64_t value) { return static_cast<std::uint32_t>(BcdOrZero(value, 8)); }

}  // namespace nx::protocols::s5
