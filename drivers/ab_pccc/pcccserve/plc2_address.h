// Tag addresses of the unsolicited PCCC server: a word of the 1000-word table written in octal
// (0000-1747), optionally "/" and a bit in octal (0-17), or an array of one or two bracketed
// decimal dimensions ("0100 [10]", "0100 [2][5]"). Blanks are ignored anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/protocols/pccc/address.h"

namespace nx::pcccserve {

struct Plc2Address {
  std::uint16_t word = 0;
  int bit = -1;  // -1: none
  int rows = 0;  // 0: no array; one bracket gives one row
  int columns = 0;
  bool oneDimensional = false;
  std::uint16_t bitMask = 0;
  int words = 1;  // table words the tag takes
};

// Checks `text`; `dataType` comes as the tag's type (an array type counts as its scalar, -1
// the default) and leaves as the type the tag gets, `access` -1 leaves as read/write (1).
pccc::AddressCode CheckPlc2Address(std::u16string_view text, int& dataType, int& access, Plc2Address& out);

// The address as it is stored: "%04o", "%04o/%o", "%04o [%u]" or "%04o [%u][%u]".
std::u16string FormatPlc2Address(const Plc2Address& address);

}  // namespace nx::pcccserve
