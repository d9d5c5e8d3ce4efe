// The address hints of each model, from the rows of the syntax table offered as hints: one
// line for each type a row takes (Boolean, Byte, Char, Word, Short, BCD, DWord, Long, LBCD,
// Float, String in this order), its range from offset 0 to the row's highest, and a second
// line with array dimensions where the row takes them. German spellings are not offered.
#pragma once

#include <string>
#include <vector>

#include "common/values/datatype.h"

class CModelInfo;

namespace nx::s7tcp {

struct AddressHint {
  std::u16string text;
  DATATYPE type = DATATYPE_DEFAULT;
  bool readWrite = false;
};

std::vector<AddressHint> ModelHints(int model);

// The model's information: its name, ID and timing limits, hints and, for the S7-300 and
// S7-400, the two internal tags.
bool FillModelInfo(int model, CModelInfo& info);

}  // namespace nx::s7tcp
