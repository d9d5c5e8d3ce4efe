// The K-Sequence driver's fields of a scan tag record: what the address check gave (the word,
// the bit address of a bit area, the bit of a V word) and the tag's place in the read blocks.
// A block holds up to 32 words of one address type, from a 32-word boundary.
#pragma once

#include <cstdint>

#include "drivers/adkoyo/ksequence/addresses.h"

class CScanTag;

namespace nx::ksequence {

struct KSequenceTagFields {
  std::uint16_t wordAddress = 0;
  std::uint16_t writeAddress = 0;
  std::int8_t bitNumber = 0;  // of a V word, + 1 (0: none), so zero bytes read as no bit
  std::uint8_t typeIndex = 0;

  int BitNumber() const { return bitNumber - 1; }
  bool BitArea() const { return typeIndex != kVMemoryType; }
};

// Bytes a block buffer holds: a whole block.
inline constexpr int kBlockBufferBytes = 2 * kBlockWords;

// Fills the record's driver area, bit mask and block fields (arrays are read on their own).
void PlaceTag(CScanTag& record, const KSequenceAddress& address, int driverNumber);

const KSequenceTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::ksequence
