// The address check of the K-Sequence driver: a DirectLOGIC memory-type prefix (X, Y, GX, GY, C,
// S, T, CT, SP bits; V words) and an octal element number, with ".n" for a bit of a V word,
// ":B" for a BCD value and "[c]" or "[r][c]" for a word array (V2000, V2000.15, V100:B,
// V2000 [4][2], X17, SP540). The check takes the device's model and the data type (in/out: a
// default is replaced by the address's own) and gives the canonical text and the protocol
// fields: the word address, the bit address of a bit area, the mask and the block base. The
// notation is the DirectLOGIC one of drivers/protocols/koyo/address_notation.h, in this driver's
// table of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nx::ksequence {

// The V-memory address type, after the nine bit areas.
inline constexpr std::uint8_t kVMemoryType = 9;
// Words an array takes at most, and the words of a read block.
inline constexpr std::uint32_t kMaxArrayWords = 64;
inline constexpr std::uint32_t kBlockWords = 32;

struct KSequenceAddress {
  std::uint8_t typeIndex = 0;      // 0-8 the bit areas in their order, kVMemoryType
  std::uint16_t wordAddress = 0;   // the word that holds the value
  std::uint16_t writeAddress = 0;  // a bit area's bit address, else the word address
  int bitNumber = -1;              // of a V word; -1 for none
  std::uint16_t mask = 0;          // of a bit area's bit or a V word's bit; 0 for a whole value
  std::uint32_t arrayRows = 0;     // 0: no array
  std::uint32_t arrayColumns = 0;
  std::uint32_t words = 1;
  std::u16string canonical;
};

// An address check code of drivers/vallib_3/driver_hooks.h (0 valid, 1 syntax, 2 data type,
// 4 model not served, 5 out of range, 7 array size, 8 no arrays). `type` is a DATATYPE (-1
// Default); an array type is taken as its scalar, and on success an array address gives its
// array type.
int CheckAddress(int model, std::u16string_view text, int& type, KSequenceAddress& out);

}  // namespace nx::ksequence
