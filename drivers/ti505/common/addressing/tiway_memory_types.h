// The memory types of the TIWAY host adapter driver in their fixed order (a type's position is
// its number in macro definitions), the alternative names mapped before the search, the
// adapter's system tags, and the bytes a count of elements of each type takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::ti505 {

// Which data types, bits, arrays and access a TIWAY memory type takes.
enum class TiwayGroup : std::uint8_t {
  Word,           // V, K, WX, WY
  Status,         // SS
  DrumPreset,     // DCP
  DrumByte,       // DSC, DSP
  Timer,          // TCC, TCP
  Discrete,       // X, Y, C
  Flags16,        // AVF, LVF, LRSF
  Flags32,        // ACF, LCF
  FloatVariable,  // the loop and alarm floats read in blocks
  SingleFloat,    // loop and alarm floats read one at a time
  SingleWord,     // loop and alarm words read one at a time
};

inline constexpr std::uint8_t kNoTiwayCode = 255;

struct TiwayMemoryType {
  std::u16string_view name;
  std::uint8_t code;       // the protocol code
  std::uint8_t otherCode;  // X, Y, C: the code of the other request form; else kNoTiwayCode
  std::uint32_t highest;   // numbers run from 1
  std::uint8_t family;     // the loop-alarm codes of the single values; else kNoTiwayCode
  std::uint8_t offset;
  std::uint16_t block;  // elements grouped into one read
  TiwayGroup group;
};

inline constexpr std::size_t kTiwayMemoryTypeCount = 89;

std::span<const TiwayMemoryType> TiwayMemoryTypes();
// The row of an upper-case name, after the alternative names (AHLIM is AHA); null for none.
const TiwayMemoryType* FindTiwayMemoryType(std::u16string_view name);
// The position of a row in the table.
std::size_t TiwayMemoryTypeNumber(const TiwayMemoryType& type);
// The name an alternative name stands for (case matters), or the name itself.
std::u16string_view TiwayCanonicalName(std::u16string_view name);

// The memory types a read macro may cover: rows 0-4, 8-27 and 46-66.
bool IsTiwayMacroMemoryType(std::size_t number);

// The bytes `count` elements of the memory type numbered `type` take (discretes are packed in
// 16-bit words), and the elements that many bytes hold; 0 for types that macros do not size.
std::uint32_t TiwayElementBytes(std::size_t type, std::uint32_t count);
std::uint32_t TiwayBytesToElements(std::size_t type, std::uint32_t bytes);

struct TiwaySystemTag {
  std::u16string_view name;
  std::uint8_t group;  // the adapter command group
  std::uint8_t item;
  std::uint8_t offset;  // of the value in the reply
  std::uint16_t highestIndex;
  std::uint16_t replyBytes;
  DATATYPE defaultType;
  std::uint8_t mask;
  bool writable;
  bool Indexed() const { return highestIndex != 1; }
};

std::span<const TiwaySystemTag> TiwaySystemTags();
// The tag of a name in any case; null for none.
const TiwaySystemTag* FindTiwaySystemTag(std::u16string_view name);

}  // namespace nx::ti505
