// A UPS tag's address: an object identifier that begins 1.3, a colon, and either the row index
// of a table column (0 for a scalar, 1 to 25) or "TV" (either case) for a value that traps
// deliver. Blanks anywhere are ignored; the stored form always has the colon and the index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"

namespace nx::upsnet {

inline constexpr int kMaxIndex = 25;
// Address texts of this many characters or more are out of range before they are read.
inline constexpr std::size_t kMaxAddressText = 64;

// The codes the framework turns into its address messages.
enum class AddressCode : int {
  Valid = 0,
  Syntax = 1,
  DataType = 2,
  Model = 4,
  Range = 5,
  Array = 8,
};

struct UpsAddress {
  std::u16string oidText;           // as written, without blanks
  std::vector<std::uint32_t> arcs;  // of oidText
  int index = 0;                    // 0 for a scalar and for ":TV"
  bool trapValue = false;
};

// Reads `text` (of fewer than kMaxAddressText characters, else out of range); the default data type becomes String for
// ":TV" and DWord otherwise, an array type its element type. ":TV" takes String, DWord, Long and Short; other addresses
// also Word.
AddressCode ParseUpsAddress(std::u16string_view text, DATATYPE& dataType, UpsAddress& out);

// The stored form: "<oid>:<index>" or "<oid>:TV".
std::u16string StoredAddress(const UpsAddress& address);

}  // namespace nx::upsnet
