// What the model information tells a user of the GE address model: each memory type's address
// ranges per data type, the symbolic forms on a PACSystems, and the system variables as tags.
#pragma once

#include <span>

#include "drivers/ge/common/addressing/ge_address.h"

class CModelInfo;

namespace nx::ge {

// For every memory type the model has (not the string forms) and every data type it takes:
// "R1-R512 Word", "R1-R512 [r][c] Word", and where the grammar has the bit form
// "R1.0-R512.0...R1.15-R512.15 Boolean".
void AddGeAddressHints(CModelInfo& info, const GeModel& model, const GeGrammar& grammar = {});

// "!<Symbolic Variable Name> Word" and its array form.
void AddGeSymbolicHints(CModelInfo& info);

// Every system variable as a tag of its data type.
void AddGeSystemVariableTags(CModelInfo& info);

}  // namespace nx::ge
