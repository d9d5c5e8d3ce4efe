// How the step dialogs name characters, data formats, checksum kinds and test actions, from
// the editor's string table.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::txnedit::steps {

// "065   0x41   A": the decimal code, the hexadecimal code and the character's name; codes 0
// to 32 are named by their control names ("^@   <NUL>" ... "space   <SP>").
CString GetCharacterText(unsigned code);
// The display name of a format code 0..68; empty for any other.
CString GetFormatName(DWORD code);
// The display name of a checksum kind 0..33; empty for any other.
CString GetCheckSumName(DWORD kind);
// The name of an action kind (1 to 6 and 8); empty for any other.
CString GetActionName(unsigned kind);

}  // namespace nx::txnedit::steps
