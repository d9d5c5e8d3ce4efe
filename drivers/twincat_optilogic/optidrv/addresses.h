// OptiLogic tag addresses: the class letter (S slot module, B base, P panel), an optional slot
// number, ':', the item, an optional index, an optional ".sub-item", then optionally either
// ".decimals" or array dimensions ("[n]" or "[r][c]"); blanks anywhere are ignored, letters
// are taken in either case. The check finds the address's row, its data type and access, and
// for a Boolean point of a packed item splits the point number into byte and bit mask. The
// canonical form gives the index two digits at least and the dimensions both ("S3:SI01.DATA
// [1][10]").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/twincat_optilogic/optidrv/address_rows.h"

namespace nx::optilogic {

struct OptiAddress {
  char16_t classLetter = 0;
  int slot = -1;           // -1: none given
  std::u16string item;     // upper case
  std::u16string subItem;  // upper case; empty: none
  int index = -1;          // -1: none; a packed Boolean point's byte
  int pointOrIndex = -1;   // the index as written
  int decimals = -1;       // -1: none
  int arrayRows = -1;      // -1: no dimensions
  int arrayColumns = -1;
  int row = -1;
  int dataType = DATATYPE_DEFAULT;  // resolved
  int access = 0;                   // resolved: 1 read/write
  std::uint8_t bitMask = 0;         // a packed Boolean point's bit; 0: none
  int arrayBytes = 0;

  ItemKind Kind() const { return RowAt(row).Kind(); }
  bool HasDimensions() const { return arrayRows >= 0; }
};

// The framework's check code (kAddressValid, ...) for the text with the asked data type and
// access (Default: the row's), which become the resolved ones; `parsed` filled on success.
int CheckOptiAddress(std::u16string_view text, int& dataType, int& access, OptiAddress& parsed);

std::u16string OptiNormalForm(const OptiAddress& address);

}  // namespace nx::optilogic
