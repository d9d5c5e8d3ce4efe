// The address-help texts of each model: the first and last address of each file the model has,
// by data type ("N7:0-N7:255 Short"), with the data type and whether the tag may be written
// (the read-only bits of timers, counters, controls and the clock may not). A file or data type
// the model's address rules refuse adds nothing.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::serlink {

struct AddressHint {
  std::u16string text;
  DATATYPE type;
  bool readWrite;
};

std::vector<AddressHint> ModelHints(int model);

}  // namespace nx::serlink
