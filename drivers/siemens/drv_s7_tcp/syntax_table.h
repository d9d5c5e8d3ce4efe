// The address syntax of the driver as a table of rows: each spelling of an address (the area
// mnemonic with its type letters, a data block's type token, an optional suffix) with its
// memory class, value format, native data type, range, access and the models that accept it.
// The table is built once from the spelling rules, in the order the first match relies on:
// the 140 data block rows, the S7-200 rows, the S7-300/400 timers and counters, then 84 rows
// for each of the twelve area prefixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/protocols/s7/memory_areas.h"
#include "drivers/siemens/drv_s7_tcp/models.h"

namespace nx::s7tcp {

using protocols::s7::MemoryClass;
using protocols::s7::ValueFormat;

enum class MnemonicSet : std::uint8_t { Common = 0, English = 1, German = 2 };

struct SyntaxRow {
  std::u16string token1;  // the area mnemonic with its type letters ("DB", "MW", "PIB", "VD")
  std::u16string token2;  // a data block's type token written after the block number ("DBW", "KF")
  std::u16string token3;  // the suffix written after the offset ("BCD", "REAL", "STRING")
  std::uint32_t maxOffset = 0;
  DATATYPE nativeType = DATATYPE_DEFAULT;
  bool writable = true;
  MemoryClass memoryClass = MemoryClass::DataBlock;
  ValueFormat format = ValueFormat::Plain;
  bool arrays = false;  // an element count is allowed with a non-string type
  ModelFamily family = ModelFamily::All;
  bool bareBit = false;  // an area letter alone: the address is a bit
  MnemonicSet mnemonics = MnemonicSet::Common;
  bool hint = false;  // offered in the address hints
};

inline constexpr std::size_t kSyntaxRows = 1175;
inline constexpr std::size_t kDataBlockRows = 140;
inline constexpr std::size_t kRowsPerAreaPrefix = 84;

std::span<const SyntaxRow> SyntaxTable();

// The first row whose three tokens equal the given ones (upper case) and whose family accepts
// the model.
std::optional<std::size_t> MatchSyntaxRow(std::u16string_view token1, std::u16string_view token2,
                                          std::u16string_view token3, int model);

}  // namespace nx::s7tcp
