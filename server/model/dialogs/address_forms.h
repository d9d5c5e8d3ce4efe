// A model's address hints grouped into the forms of address they show: a driver gives one hint
// line for each data type a form takes ("VB00 - VB65535 Byte", "VB00 - VB65535 Char", and the
// same with "[r][c]" where arrays may be read), which the address hint dialog shows as one row
// of the form with its types, whether it reads arrays and an example.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::model {

struct AddressHintLine {
  std::u16string text;
  DATATYPE type = DATATYPE_DEFAULT;
};

struct AddressForm {
  std::u16string range = {};         // the hint's text without its arrays mark and its type's name
  std::vector<DATATYPE> types = {};  // in the order of the hints
  bool arrays = false;               // a hint of the form takes rows and columns ("[r][c]")
  std::u16string lowest = {};        // the first address of the range ("VB00")
  std::u16string example = {};       // an address of the form a device takes; filled by the dialog
};

// The forms in the order their first hints come.
std::vector<AddressForm> GroupAddressHints(const std::vector<AddressHintLine>& hints);

// The address to try as the form's example: its lowest address, a string's length ("VB00.n")
// given; the device's driver decides whether it takes it.
std::u16string ExampleCandidate(const AddressForm& form);

}  // namespace nx::model
