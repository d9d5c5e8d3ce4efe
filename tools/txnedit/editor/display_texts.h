// How the editor names what it shows: characters, data formats, checksum kinds, test actions,
// multipliers and tag data types. The step list, the step dialogs and the format dialogs all
// show these texts.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::txnedit {

// The decimal code, its hexadecimal code and its name, three blanks apart ("065   0x41   A").
CString GetCharacterText(unsigned code);
// Adds the 256 character texts in code order to a list or combo box.
template <class Box>
void AddCharacterTexts(Box& box) {
  for (unsigned code = 0; code < 256; ++code) box.AddString(GetCharacterText(code));
}
// The format code's name; empty outside 0..68.
CString GetFormatName(DWORD code);
// The checksum kind's name; empty outside 0..33.
CString GetCheckSumName(DWORD kind);
// The name of a test step's action kind; empty for Label (7) and unknown kinds.
CString GetActionName(DWORD kind);
// "+1.0E+03", "-1.0E-06": the multiplier of a dynamic ASCII format character.
CString GetPowerOfTenText(bool negative, LONG exponent);
// The tag data type's name; empty for an unknown code.
CString GetDataTypeName(DWORD type);

}  // namespace nx::txnedit
