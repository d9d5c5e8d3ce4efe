// The tag addresses of the Toyopuc serial driver (one model, "PC2 Series"): a statistics tag
// ("_" and its name, Long only), or an optional "#" (read with the multi-point commands), one of
// the 14 area letters, 1 to 4 hexadecimal digits, and "H" or "L" for a byte of a word. Bit areas
// take a bit number for a Boolean and a word number for every other type; word areas take word
// numbers and no Boolean. The check gives the framework's codes (syntax 1, data type 2, range 5)
// and fills the parse record: the area, the word and mask, and the tag's 48-word read block.
//
// Only the first 30 characters are read; a valid address is kept in upper case. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"

namespace nx::toyopuc::serial {

inline constexpr std::size_t kAddressCharacters = 30;
// One block read asks for at most this many words of one area.
inline constexpr std::uint16_t kBlockWords = 48;
// The low half of the first key of a device's multi-point block.
inline constexpr std::uint16_t kMultiPointKey = 0x8000;

enum class AreaKind : std::uint8_t { Bit, Word };

struct SerialArea {
  char letter;
  AreaKind kind;
  std::uint16_t maxBit;   // bit areas only
  std::uint16_t maxWord;  // Short, Word, BCD and Byte
  std::uint16_t wordBase;
};

inline constexpr std::array<SerialArea, 14> kAreas{{
    {'P', AreaKind::Bit, 0x1FF, 0x1F, 0x0000},
    {'K', AreaKind::Bit, 0x2FF, 0x2F, 0x0020},
    {'V', AreaKind::Bit, 0x0FF, 0x0F, 0x0050},
    {'T', AreaKind::Bit, 0x1FF, 0x1F, 0x0060},
    {'C', AreaKind::Bit, 0x1FF, 0x1F, 0x0060},
    {'L', AreaKind::Bit, 0x7FF, 0x7F, 0x0080},
    {'X', AreaKind::Bit, 0x7FF, 0x7F, 0x0100},
    {'Y', AreaKind::Bit, 0x7FF, 0x7F, 0x0100},
    {'M', AreaKind::Bit, 0x7FF, 0x7F, 0x0180},
    {'S', AreaKind::Word, 0, 0x3FF, 0x0200},
    {'N', AreaKind::Word, 0, 0x1FF, 0x0600},
    {'R', AreaKind::Word, 0, 0x7FF, 0x0800},
    {'D', AreaKind::Word, 0, 0x2FFF, 0x1000},
    {'B', AreaKind::Word, 0, 0x1FFF, 0x4000},
}};

enum class ByteHalf : std::uint8_t { None, Low, High };

struct SerialAddress {
  std::u16string text;  // as kept: upper case
  std::optional<Statistic> statistic;
  bool multiPoint = false;  // "#"
  std::size_t area = 0;     // in kAreas
  DATATYPE type = DATATYPE_DEFAULT;
  std::uint16_t address = 0;  // as written: a Boolean's bit number, else a word number
  std::uint16_t word = 0;
  std::uint16_t mask = 0xFFFF;  // a Boolean's bit in its word
  ByteHalf half = ByteHalf::None;
  std::uint16_t blockBase = 0;  // the first word of the tag's 48-word window

  // The first key of the tag's read block for the device `driverNumber`.
  std::uint32_t BlockKey(int driverNumber) const;
  // The tag's data offset in its block (a "#" tag's: the word's place among the device's).
  std::uint32_t Offset() const;
};

// The check of `address` with the data type in and out (Default takes the address's own).
int CheckSerialAddress(std::u16string_view address, int& dataType, SerialAddress& parsed);

}  // namespace nx::toyopuc::serial
