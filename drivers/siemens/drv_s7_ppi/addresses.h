// The address check of the PPI driver: an S7-200 area prefix (V, I, Q, M, SM, T, C, AI, AQ,
// HC), a byte or element number, and ".b" for a bit or a string length or "[c]" / "[r][c]"
// for an array (V10.3, V0.40 for a 40-character string, AI2, V0[50]).
// The tag's data type and access decide the rest: a default type or access is replaced by the
// address's own, and the text is given back in its normal form (V00010.03).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7ppi {

// The areas in the order of their table.
enum class PpiArea : std::uint8_t { V = 0, I, Q, M, SM, T, C, AI, AQ, HC };
inline constexpr int kAreaCount = 10;

// The longest string an address names.
inline constexpr int kMaxStringLength = 218;

struct PpiAddress {
  PpiArea area = PpiArea::V;
  std::uint32_t number = 0;  // byte, or element of T, C and HC
  int bit = -1;              // bit number, or a string's length; -1 none
  std::uint32_t rows = 0;    // 0: no array
  std::uint32_t columns = 0;
  int type = -1;  // the DATATYPE, arrays in their array form
  int access = kAccessReadWrite;
  std::uint32_t mask = 0xFFFFFFFFu;  // applies to the raw big-endian bytes read in host order
  std::uint32_t dataSize = 0;        // bytes of the value as the driver keeps it
  std::u16string normal;

  bool IsArray() const { return rows != 0; }
  // A T or C Boolean: the element's status bit.
  bool IsStatus() const;
};

// Checks `text` with the data type and access (in/out: kAccessDriverChooses takes the
// address's own) and fills `out`; a check code of drivers/vallib_3/driver_hooks.h.
int CheckAddress(std::u16string_view text, int& type, int& access, PpiAddress& out);

// The area's prefix as the normal form writes it.
std::u16string_view PrefixOf(PpiArea area);

}  // namespace nx::s7ppi
