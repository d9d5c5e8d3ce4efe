// The address-help texts of the SLC 500 and PLC-5 models reached over a network (DH+,
// DH-485, Ethernet): the first and last address of each file the model has, by data type,
// with the data type and whether the tag may be written. SLC I/O is addressed by slot.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::ab_pccc {

struct AddressHint {
  std::u16string text;
  DATATYPE type;
  bool readWrite;
};

std::vector<AddressHint> NetworkModelHints(bool plc5);

}  // namespace nx::ab_pccc
