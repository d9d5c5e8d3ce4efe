// What a tag may be: its data types in the order the tag dialog lists them, and the data
// formats each type may take, in list order.
#pragma once

#include <span>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::txnedit {

std::span<const DWORD> TagDataTypes();
std::vector<DWORD> FormatsOfDataType(DWORD type);
// The codes whose options have a property dialog.
bool HasFormatProperties(DWORD code);
// The data-length text of the tag dialog: "Data length:  variable" for a parsed text format.
CString DataLengthText(DWORD code, DWORD length, LONG fixedOption1, LONG fixedOption2);

}  // namespace nx::txnedit
