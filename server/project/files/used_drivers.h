// The drivers a project uses: loaded and used by at least one channel of the project, in the
// order of the server's driver table, each once. The project documents carry the global
// settings of those that export the entry point of the document's form; the runtime file
// lists name them all.
#pragma once

#include <vector>

class CChannelTable;
class CDriver;

namespace nx::project::files {

std::vector<CDriver*> LoadedDriversInUse(CChannelTable& channels);

enum class GlobalDataForm { Binary, Xml };

std::vector<CDriver*> DriversWithGlobalData(CChannelTable& channels, GlobalDataForm form);

}  // namespace nx::project::files
