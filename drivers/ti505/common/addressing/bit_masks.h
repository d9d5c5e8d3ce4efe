// How the 505 drivers turn a bit number into a mask: the device's bit order (the first bit the
// least or the most significant of the word) and its numbering base (bits from 0 or from 1).
#pragma once

#include <cstdint>

namespace nx::ti505 {

struct BitOptions {
  int base = 0;          // the number of the first bit: 0 or 1
  bool lsbFirst = true;  // the first bit is the least significant
};

// The mask of the bit `offset` places from the first bit of a word of `wordBits` bits (16 or
// 32) in that order; 0 when the bit is outside the word.
std::uint32_t OrderedBitMask(int offset, bool lsbFirst, int wordBits = 16);

// The mask of bit `bit` (as typed) of a 16-bit word; 0 when the bit is outside the word.
std::uint16_t WordBitMask(int bit, const BitOptions& options);

}  // namespace nx::ti505
