// Where a module puts the tags it generates: one tag of an address row, with its data type and
// index (-1: the row takes none), in the module's group. The generation names, addresses and
// describes it by the row (tag_generation.h).
#pragma once

#include <string_view>

#include "common/values/datatype.h"

namespace nx::optilogic {

class TagSink {
 public:
  virtual ~TagSink() = default;
  virtual void Add(std::u16string_view group, int slot, int row, DATATYPE type, int index) = 0;
};

}  // namespace nx::optilogic
