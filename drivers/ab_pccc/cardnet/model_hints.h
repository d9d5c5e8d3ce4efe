// The address-help texts of each model: the first and last address of each file the model
// has, by data type, with the data type and whether the tag may be written.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::cardnet {

struct AddressHint {
  std::u16string text;
  DATATYPE type;
  bool readWrite;
};

std::vector<AddressHint> ModelHints(int model);

}  // namespace nx::cardnet
