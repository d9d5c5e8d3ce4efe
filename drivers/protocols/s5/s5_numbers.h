// The number formats S5 controllers use, which S7 controllers kept for their timers and
// counters: the S5 time word, the three-digit BCD counter and packed BCD words and double
// words as the controllers weigh them.
#pragma once

#include <cstdint>

namespace nx::protocols::s5 {

// An S5 time word: bits 0-11 hold three BCD digits, bits 12-13 the time base (0: 10 ms,
// 1: 100 ms, 2: 1 s, 3: 10 s). Its longest time is 999 x 10 s.
inline constexpr std::uint32_t kLongestTimeMs = 9'990'000;

// The word's time in milliseconds; digits above 9 count with their weight, as the controller
// counts them.
std::uint32_t TimeWordToMs(std::uint16_t word);
// The same for a timer's own word, whose bits 0-11 hold the count as a plain number.
std::uint32_t PlainTimeWordToMs(std::uint16_t word);

// What a negative time becomes: its low 16 bits sent as they are, or the shortest time.
enum class NegativeTime : std::uint8_t { LowBits, Zero };

// The word of the finest time base that holds `ms` (divisions truncate); longer times are the
// longest time.
std::uint16_t MsToTimeWord(std::int64_t ms, NegativeTime negative);
// The same for a timer's own word (its count a plain number); a negative time is the shortest.
std::uint16_t MsToPlainTimeWord(std::int64_t ms);

// A counter holds three BCD digits: 0 to 999.
inline constexpr std::uint16_t kHighestCount = 999;

// The counter's value from its BCD word; a value above 999 reads as 999.
std::uint16_t CounterFromBcd(std::uint16_t word);
// The BCD word of a count, held to 0 to 999.
std::uint16_t CounterToBcd(std::int64_t count);

// Packed BCD of 4 or 8 digits: each nibble weighed by its place (nibbles above 9 included);
// a value with more digits, or a negative one, is coded as 0.
std::uint16_t WordFromBcd(std::uint16_t bcd);
std::uint32_t DwordFromBcd(std::uint32_t bcd);
std::uint16_t WordToBcd(std::int64_t value);
std::uint32_t DwordToBcd(std::int64_t value);

}  // namespace nx::protocols::s5
