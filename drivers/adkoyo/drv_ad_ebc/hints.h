// The address hints a model publishes with its model information: for every row of the address
// table the model serves, one hint per data type the row allows, showing the first and the last
// address of the row's range (S0:X000 - S253:X255 Boolean).
#pragma once

#include <string>
#include <vector>

namespace nx::ebc {

struct AddressHint {
  std::u16string text;
  int type = 0;  // a DATATYPE
  bool writable = false;
};

std::vector<AddressHint> ModelHints(int model);

}  // namespace nx::ebc
