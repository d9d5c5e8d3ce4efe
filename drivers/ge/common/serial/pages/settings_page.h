// The GE serial drivers' device page "Variable Import Settings" (the kit's import file page over
// the device's settings), in the device property sheet and the new-device wizard: the variable
// import file and whether generated tags get the file's descriptions. Storing it sets the file's
// kind from its name (".SNF" SNF, else ".CSV" CSV, else TXT, without case).
#pragma once

#include <string_view>

class CDriverPageEntry;

namespace nx::ge::pages {

// The file kind of an import file's name: 0 SNF, 2 CSV, 1 TXT.
int ImportFileTypeOf(std::u16string_view fileName);

// drv_AssignDevicePropSheet: the page at index 0; 1 when a page was made.
int AssignGeSerialDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ge::pages
