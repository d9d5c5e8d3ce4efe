// What the model information tells a user of the GE address model: each memory type's address
// ranges per data type, the symbolic forms on a PACSystems, and the system variables as tags.
#pragma once

#include <span>
#include <string_view>

#include "drivers/ge/common/addressing/ge_address.h"

class CModelInfo;

namespace nx::ge {

// For every memory type the model has (not the string forms) and every data type it takes:
// "R1-R512 Word", "R1-R512 [r][c] Word", and where the grammar has the bit form
// "R1.0-R512.0...R1.15-R512.15 Boolean".
void AddGeAddressHints(CModelInfo& info, const GeModel& model, const GeGrammar& grammar = {});

// How a driver's hints write an address range: the memory letters, the first address number
// and the text between the range's two ends ("R1-R512", or "R1 - R512").
struct GeHintRange {
  std::u16string_view letters;
  int first = 1;
  int last = 0;  // the highest address number
  std::u16string_view separator = u"-";
};

// Discrete memory: Boolean up to the last address, then Byte (unless `bytes` is false), Short,
// Word and BCD up to where their last value fits, and the arrays of all but BCD where the range
// holds two values.
void AddGeDiscreteHints(CModelInfo& info, const GeHintRange& range, bool writable, bool bytes = true);

// Word memory: Short, Word, Long, DWord, Float, BCD and LBCD, the 4-byte types ending one
// register earlier, and the arrays of all but the BCD types.
void AddGeWordHints(CModelInfo& info, const GeHintRange& range);

// "!<Symbolic Variable Name> Word" and its array form.
void AddGeSymbolicHints(CModelInfo& info);

// Every system variable as a tag of its data type.
void AddGeSystemVariableTags(CModelInfo& info);

}  // namespace nx::ge
