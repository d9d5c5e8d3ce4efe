// Where a text export goes: the user chooses the file in a save dialog (read-only files
// hidden, overwriting asked) that starts in the folder last used, or, before there is one, in
// a folder of exports beside the program, which is made for it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/mfc/cstring.h"

class CWnd;

namespace nx::widgets {

struct TextExportFile {
  CString path;
  // The chosen file's folder, without the separator after it: the next dialog's start.
  CString folder;
};

// Nothing when the user cancelled. `lastFolder` empty: `exportFolder` beside the program.
std::optional<TextExportFile> ChooseTextExportFile(CWnd* owner, std::u16string_view lastFolder,
                                                   std::u16string_view exportFolder, const CString& extension,
                                                   const CString& filter);

}  // namespace nx::widgets
