// The address hints of the model: for each row of the address table and each data type it
// takes (Boolean, Byte, Char, Word, Short, BCD, DWord, Long, LBCD, Float, String), the range of
// its addresses, and on rows that take arrays the same range with "[r][c]". The data-block rows
// of the S7 spellings DBX to DD are valid but get no hints.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::s7listen {

struct AddressHint {
  std::u16string text;
  DATATYPE type = DATATYPE_DEFAULT;
};

std::vector<AddressHint> AddressHints();

}  // namespace nx::s7listen
