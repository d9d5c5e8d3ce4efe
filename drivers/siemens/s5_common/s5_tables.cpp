/*
 * Builds both drivers' address tables at compile time and hands them out as spans. Small constexpr
 * helpers make one row each, and two macros string rows together per operand letter or data block
 * prefix, so the tables differ just in their write flags and in the DX rows. The arrays have
 * static storage and their prefixes are string literals, so a span, or a prefix taken from a row,
 * stays valid for the whole run.
 */
#include "drivers/siemens/s5_common/s5_addresses.h"

namespace nx::s5 {
namespace {

// The prefix of a bit row is the bare letter; the same letter with B, W or D is a different prefix
// with its own row and default type.
constexpr S5AddressRow Bits(std::u16string_view prefix, S5Area area, bool writable) {
  return {prefix, S5Format::None, DATATYPE_BOOLEAN, writable, area};
}
constexpr S5AddressRow Bytes(std::u16string_view prefix, S5Area area, bool writable) {
  return {prefix, S5Format::None, DATATYPE_BYTE, writable, area};
}
constexpr S5AddressRow Words(std::u16string_view prefix, S5Area area, bool writable) {
  return {prefix, S5Format::None, DATATYPE_WORD, writable, area};
}
constexpr S5AddressRow Dwords(std::u16string_view prefix, S5Area area, bool writable) {
  return {prefix, S5Format::None, DATATYPE_DWORD, writable, area};
}

// The leading u"" makes the whole joined literal UTF-16: letter "M" gives M, MB, MW and MD. The
// last row has no comma after it, so the caller's comma parts it from the next entry.
#define S5_BIT_ROWS(letter, area, writable)                                                                       \
  Bits(u"" letter, area, writable), Bytes(u"" letter "B", area, writable), Words(u"" letter "W", area, writable), \
      Dwords(u"" letter "D", area, writable)

// Here the prefix arrives as a finished u literal, and the same prefix stands in ten rows that
// differ by format. The prefix alone therefore does not identify a data block row; the format is
// needed too.
#define S5_DATA_ROWS(prefix, area)                                                  \
  S5AddressRow{prefix, S5Format::KM, DATATYPE_BOOLEAN, true, area},                 \
      S5AddressRow{prefix, S5Format::KL, DATATYPE_BYTE, true, area},                \
      S5AddressRow{prefix, S5Format::KR, DATATYPE_BYTE, true, area},                \
      S5AddressRow{prefix, S5Format::KH, DATATYPE_WORD, true, area},                \
      S5AddressRow{prefix, S5Format::KF, DATATYPE_SHORT, true, area},               \
      S5AddressRow{prefix, S5Format::KG, DATATYPE_FLOAT, true, area},               \
      S5AddressRow{prefix, S5Format::KD, DATATYPE_LONG, true, area},                \
      S5AddressRow{prefix, S5Format::KT, DATATYPE_LONG, true, area},                \
      S5AddressRow{prefix, S5Format::KC, DATATYPE_WORD, true, area}, S5AddressRow { \
    prefix, S5Format::KS, DATATYPE_STRING, true, area                               \
  }

constexpr S5AddressRow kRows3964[] = {
    S5_BIT_ROWS("I", S5Area::Inputs, false),
    S5_BIT_ROWS("E", S5Area::Inputs, false),
    S5_BIT_ROWS("Q", S5Area::Outputs, false),
    S5_BIT_ROWS("A", S5Area::Outputs, false),
    S5_BIT_ROWS("F", S5Area::Flags, false),
    S5_BIT_ROWS("M", S5Area::Flags, false),
    S5_DATA_ROWS(u"DB", S5Area::DataBlocks),
    S5_DATA_ROWS(u"DX", S5Area::ExtendedDataBlocks),
    S5AddressRow{u"T", S5Format::None, DATATYPE_LONG, false, S5Area::Timers},
    S5AddressRow{u"C", S5Format::None, DATATYPE_WORD, false, S5Area::Counters},
    S5AddressRow{u"Z", S5Format::None, DATATYPE_WORD, false, S5Area::Counters},
};
// Six letters of four rows, two data block prefixes of ten and three single rows: 24 + 20 + 3 =
// 47. Adding or dropping a row stops the build until this count follows.
static_assert(std::size(kRows3964) == 47);

constexpr S5AddressRow kRowsAs511[] = {
    S5_BIT_ROWS("I", S5Area::Inputs, true),
    S5_BIT_ROWS("E", S5Area::Inputs, true),
    S5_BIT_ROWS("Q", S5Area::Outputs, true),
    S5_BIT_ROWS("A", S5Area::Outputs, true),
    S5_BIT_ROWS("F", S5Area::Flags, true),
    S5_BIT_ROWS("M", S5Area::Flags, true),
    S5_DATA_ROWS(u"DB", S5Area::DataBlocks),
    S5AddressRow{u"T", S5Format::None, DATATYPE_LONG, true, S5Area::Timers},
    S5AddressRow{u"C", S5Format::None, DATATYPE_WORD, true, S5Area::Counters},
    S5AddressRow{u"Z", S5Format::None, DATATYPE_WORD, true, S5Area::Counters},
};
// One data block prefix fewer than above: 24 + 10 + 3 = 37.
static_assert(std::size(kRowsAs511) == 37);

}  // namespace

std::span<const S5AddressRow> Rows3964() { return kRows3964; }
std::span<const S5AddressRow> RowsAs511() { return kRowsAs511; }

}  // namespace nx::s5
