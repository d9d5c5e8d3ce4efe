// The tag addresses of the Toyopuc Ethernet driver: a statistics tag ("_" and its name), or an
// optional "#" (read with the multi-point reads), on the PC3 and PC10G a program prefix P1- to
// P3- for the areas that take one, the area's name, 1 to 6 hexadecimal digits and one of: "L"
// or "H" (a byte of a word), "." and a bit of a word, "[c]" or "[r][c]" (an array). The check
// gives the framework's codes (syntax 1, data type 2, range 5, model 6, array size 7) and fills
// the parse record: the byte address the address lies at, its program number and bank, its
// bits, and the keys of its read block.
//
// Only the first 62 characters are read; a valid address is kept in upper case. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/areas.h"

namespace nx::toyopuc::eth {

inline constexpr std::size_t kAddressCharacters = 62;
// One read asks for at most a 512-byte window of an area, and an array at most this many bytes.
inline constexpr std::uint32_t kBlockWindowBytes = 512;
inline constexpr std::uint32_t kMaxArrayBytes = 512;
// The low half of the first key of the multi-point block.
inline constexpr std::uint16_t kMultiPointKey = 0xFFFF;
// The second key outside the bank areas, with this bit for an extension range.
inline constexpr std::uint32_t kNoBank = 0xFFFF;
inline constexpr std::uint32_t kExtensionMark = 0x10000;

enum class ByteHalf : std::uint8_t { None, High, Low };

struct ToyopucAddress {
  std::u16string text;  // as kept: upper case
  std::optional<Statistic> statistic;
  bool multiPoint = false;  // "#"
  bool bitArea = false;
  DATATYPE type = DATATYPE_DEFAULT;  // an array's in its array form
  std::uint32_t address = 0;         // as written
  std::uint16_t byteAddress = 0;
  std::uint8_t program = 0;  // 0, 1-3, 4 (extended areas), 5 (U), 6 (G areas)
  std::uint16_t bank = 0;    // a bank area's number, else 0
  bool extension = false;    // in a PC10G extension range
  ByteHalf half = ByteHalf::None;
  int bit = -1;                  // a bit of a word, -1: none
  std::uint16_t mask = 0;        // a Boolean's bit in the word (bit areas: in its byte); 0: none
  std::uint16_t bitAddress = 0;  // a PC2 bit area's Boolean, as the bit write takes it
  // Arrays.
  bool array = false;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::uint32_t count = 0;
  std::uint32_t arrayBytes = 0;
  std::uint16_t spannedBytes = 0;  // of a Boolean array
  std::uint8_t firstBit = 0;       // of a Boolean array, in its first byte
  // The block the tag is read in.
  std::uint16_t blockLow = 0;
  std::uint32_t bankMarker = kNoBank;

  // The bytes a read of the tag alone (an array) asks for.
  std::uint16_t ReadBytes() const;
};

// The check of `address` on a device of `model`, with the data type in and out (Default takes
// the address's own).
int CheckToyopucAddress(std::u16string_view address, Model model, int& dataType, ToyopucAddress& parsed);

}  // namespace nx::toyopuc::eth
