// The lists of program files that a runtime installation of a saved project needs, written
// next to the project after every save that is not a copy: the driver list (".opd"), the
// Windows CE list (".wcefiles") and the desktop list (".files"). Each lies at the project's
// path with its extension replaced by the list's. A list that cannot be written is left
// missing or incomplete: the save has already succeeded.
#pragma once

#include <string>

class CChannelTable;

namespace nx::project::files {

// The editions whose saves write lists, and which.
inline constexpr int kEditionDriverList = 9;     // ".opd"
inline constexpr int kEditionCeAndDesktop = 15;  // ".wcefiles", then ".files"
inline constexpr int kEditionCeOnly = 21;        // ".wcefiles"

struct FileListSource {
  std::u16string projectPath;
  // The program folder, ending with a separator.
  std::u16string programFolder;
  CChannelTable* channels = nullptr;
};

void WriteDriverList(const FileListSource& source);
void WriteCeFileList(const FileListSource& source);
void WriteFileList(const FileListSource& source);

// The lists of the edition, in their order.
void WriteFileListsOfEdition(int edition, const FileListSource& source);

}  // namespace nx::project::files
