// The binary form of a channel's macro lists, after the settings header that carries the
// lists' version: the read macros (count and records), then from version 1 the link macros.
// Each macro record starts with its own version: 0 has no trigger number, 2 adds a reserved
// byte; every macro is written as version 2. A load fails (throws as the record layer does)
// on a short record, more than 254 macros, or a memory type outside the table.
#pragma once

#include "drivers/ti505/hiunet/macros.h"
#include "platform/win/types.h"

class CFile;

namespace nx::ti505 {

inline constexpr WORD kTiwayMacroListVersion = 1;

void ReadTiwayMacroLists(CFile* file, WORD version, TiwayMacroLists& lists);
void WriteTiwayMacroLists(CFile* file, const TiwayMacroLists& lists);

bool SameMacro(const TiwayMacro& a, const TiwayMacro& b);
bool SameMacroLists(const TiwayMacroLists& a, const TiwayMacroLists& b);

}  // namespace nx::ti505
