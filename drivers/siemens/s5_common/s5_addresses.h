// The S5 operand addresses both S5 drivers accept: input, output and flag bits, bytes, words
// and double words (I2.5, MB7, FW0, QD4), timers (T7), counters (C3, Z3) and data words of data
// blocks and extended data blocks in an S5 data format (DB10:KH20, DB3:KM4.15, DB5:KS0.20,
// DX12:KG8), with array dimensions (DB2:KF0[10], FW0 [4][3]). Each driver brings its table of
// prefixes and formats and its highest address number per area; the check gives the fields of
// the request telegram and of block building.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::s5 {

// The memory areas; an area is also the address's group.
enum class S5Area : std::uint8_t {
  Inputs = 0,
  Outputs = 1,
  Flags = 2,
  Timers = 3,
  Counters = 4,
  DataBlocks = 5,
  ExtendedDataBlocks = 6,
};
inline constexpr std::size_t kAreaCount = 7;

// Data formats of data words, in their index order; None outside data blocks.
enum class S5Format : std::uint8_t { KM, KL, KR, KH, KF, KG, KD, KT, KC, KS, None };

struct S5AddressRow {
  std::u16string_view prefix;
  S5Format format = S5Format::None;
  DATATYPE defaultType = DATATYPE_DEFAULT;
  bool writable = false;
  S5Area area = S5Area::Inputs;
};

// The highest address number of each area (byte, timer, counter or data word number).
using S5Limits = std::array<std::uint32_t, kAreaCount>;

// Where the two drivers' checks differ beyond their tables:
//   Link3964: BCD and LBCD on data words and flag words, strings of 2 to 128 characters inside
//     the area's limit, blocks of 32 timers or counters, 64 data words or 128 bytes;
//   ProgrammingPort: no BCD types, KD also as DWord, timers and KT up to the limit itself,
//     strings of at least 2 characters whose words end by the limit's word, blocks of 64
//     timers or counters, 128 data words or 256 bytes.
enum class S5Dialect : std::uint8_t { Link3964, ProgrammingPort };

// A driver's table, whether it takes array dimensions, and its dialect. An explicit read/write
// access to a row that is not writable is refused.
struct S5AddressRules {
  std::span<const S5AddressRow> rows;
  bool arrays = true;
  S5Dialect dialect = S5Dialect::Link3964;
};

// The 3964/3964R table: inputs, outputs, flags, DB and DX in every format, T, C and Z; data
// words writable, everything else read only.
std::span<const S5AddressRow> Rows3964();
// The programming port's table: the same without DX, every row writable.
std::span<const S5AddressRow> RowsAs511();

inline constexpr std::uint8_t kNoBit = 0xFF;
inline constexpr std::uint8_t kNoDataBlock = 255;

struct S5Address {
  S5Area area = S5Area::Inputs;
  S5Format format = S5Format::None;
  std::u16string prefix;
  std::uint32_t number = 0;  // byte, word, timer or counter number
  std::uint8_t dataBlock = kNoDataBlock;
  std::uint8_t bit = kNoBit;  // bit number, or a String's length
  std::uint16_t mask = 0xFFFF;
  std::uint32_t blockIndex = 0;
  std::uint32_t offset = 0;    // bytes inside the block
  std::uint32_t dataSize = 0;  // bytes the tag's data takes
  bool array = false;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::uint32_t arrayBytes = 0;
};

// An address check code of drivers/vallib_3/driver_hooks.h (0 valid, 1 syntax, 2 data type,
// 3 read only, 5 out of range, 7 array size, 8 no arrays). `type` is a DATATYPE (-1 default),
// `access` 1 read/write, 0 read only, -1 default: defaults are replaced by the address's own.
// Letters compare in either case.
int CheckS5Address(const S5AddressRules& rules, const S5Limits& limits, std::u16string_view text, int& type,
                   int& access, S5Address& out);

// The first block key of a tag that joins a block: its area, data block and block index under
// the device (of at most 32 a channel; 31 without a device).
std::uint32_t BlockKey(const S5Address& address, int driverNumber);

// The request telegram's area letter: E, A, M, T, Z, D or X.
char AreaLetter(S5Area area);

}  // namespace nx::s5
