// The address hints of the driver's one model: one a row, in row order ("S<slot>:DI00 -
// S<slot>:DI31 Boolean"), and for rows of packed points also their bytes, words and double
// words ("S<slot>:DI00 - S<slot>:DI03 Byte").
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

class CModelInfo;

namespace nx::optilogic {

struct AddressHint {
  std::u16string text;
  DATATYPE type = DATATYPE_DEFAULT;
  bool writable = false;
};

std::vector<AddressHint> AddressHints();
void AddAddressHints(CModelInfo& info);

}  // namespace nx::optilogic
