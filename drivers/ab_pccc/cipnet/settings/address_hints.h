// The address help of each model: the forms a tag address may take, each ending in the data
// type the form gives the tag, and whether such a tag may be written. Logix models share one
// list of symbolic forms; the PLC-5, SLC and MicroLogix models get data-table forms whose
// files and element ranges depend on the model.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::cipnet {

struct AddressHint {
  std::u16string text;
  DATATYPE type;
  bool readWrite;
};

// The hints of a model (none for an index out of range).
std::vector<AddressHint> ModelHints(int model);

}  // namespace nx::cipnet
