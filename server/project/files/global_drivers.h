// The drivers whose global settings a project document carries: loaded, used by at least one
// channel of the project and exporting the entry point of that document form, in the order
// of the server's driver table, each once.
#pragma once

#include <vector>

class CChannelTable;
class CDriver;

namespace nx::project::files {

enum class GlobalDataForm { Binary, Xml };

std::vector<CDriver*> DriversWithGlobalData(CChannelTable& channels, GlobalDataForm form);

}  // namespace nx::project::files
