// The DirectNet driver's fields of a scan tag record: what the address check gave (memory type
// character, reference, bit mask, area, the DL305 byte addressing) and the tag's place in the
// read blocks. A block holds 32 words of one area: a V-memory block never spans more.
#pragma once

#include <cstdint>

#include "drivers/adkoyo/directnet/addresses.h"

class CScanTag;

namespace nx::directnet {

struct DirectNetTagFields {
  std::uint8_t dataTypeChar = '1';
  std::uint8_t unitBytes = 2;  // what one step of `start` is: a word, or a byte (DL305)
  std::uint8_t oddByte = 0;    // the value starts in the second byte of its word
  std::uint8_t byteAccess = 0;
  std::uint16_t start = 0;  // the tag's own reference address
  std::uint16_t areaCode = 0;
};

// Words (or DL305 bytes) a read block takes, and the bytes a block buffer holds: a whole block
// and the word an odd-byte value reaches into.
inline constexpr std::uint32_t kBlockWords = 32;
inline constexpr int kBlockBufferBytes = 2 * kBlockWords + 2;

// Fills the record's driver area, bit mask and block fields (arrays are read on their own).
void PlaceTag(CScanTag& record, const DirectNetAddress& address, int driverNumber);

const DirectNetTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::directnet
