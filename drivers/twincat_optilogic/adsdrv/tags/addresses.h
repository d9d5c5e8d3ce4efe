// Tag addresses of the ADS driver: the symbol name of a PLC variable as the controller knows
// it (a program and a variable, or '.' and a global variable), optionally followed by members,
// up to three array indices and a string length ("/n"), and the data-type rules of a tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::adsdrv {

inline constexpr std::size_t kMaxAddressCharacters = 1024;
inline constexpr int kDefaultStringLength = 80;
inline constexpr int kMaxBcBxStringLength = 1900;

// What the scan of an address read. -1 means none.
struct AddressScan {
  std::string symbolName;  // ANSI, letters upper-cased, indices included
  int bitNumber = -1;
  int stringLength = -1;
  int index1 = -1;
  int index2 = -1;
  int index3 = -1;
  bool suffixMark = false;  // a '{' or '/' follows a closing ']'
  bool indexMark = false;   // the name ends in an element by index
  bool braceRead = false;   // a brace suffix ("{n}") was read
  bool globalMark = false;  // the name starts with '.'
  bool memberMark = false;  // a '.' is followed by a name somewhere
};

// Scans the address text into `scan`; returns 0 or the syntax error code.
int ScanAddress(std::u16string_view text, AddressScan& scan);

struct AddressCheck {
  int code = 1;
  AddressScan scan;
  DATATYPE dataType = DATATYPE_DEFAULT;
  int dataSize = 0;
};

// The whole check of a tag address with its data type on a device of `model`: the scan, then
// the data-type rules. `defaultType` is the device's default data type setting. The code is an
// address check code (0 valid, 1 syntax, 2 data type, 5 out of range, 8 arrays not supported).
AddressCheck CheckAddress(std::u16string_view text, int model, int dataType, DATATYPE defaultType);

// The address text as it is kept: ASCII letters upper-cased.
std::u16string UpperCaseAddress(std::u16string_view text);

}  // namespace nx::adsdrv
