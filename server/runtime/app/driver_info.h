// The driver list of a "driverinfo" run: "driverinfo.txt" in the program folder, one line per
// driver sorted by name without regard to case: the name padded to 32 characters, a tab,
// ",<version>, (<file name>)" and CR LF; UTF-16 little-endian without a byte-order mark.
#pragma once

#include <string>

class CDriverTable;

namespace nx::app {

// Writes nothing for an empty table; false when the file cannot be written.
bool WriteDriverInfo(const CDriverTable& drivers, const std::u16string& programFolder);

}  // namespace nx::app
