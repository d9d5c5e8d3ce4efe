// A file open or save dialog as a window of the user-interface layer, for a display that
// draws windows (the page), over the server's own folders: the program folder and what lies
// below it, never anything outside (a folder or a link that leads out is not offered and
// not followed). The dialog shows the folder it is in (kFileFolderId), a list of its
// subfolders ("[name]", "[..]" for the folder above while there is one) and of its files
// that match the chosen filter (kFileListId), the file name (kFileNameId) and the filters
// (kFileTypesId). Choosing a folder in the list goes into it; choosing a file puts its name
// in the name field. OK takes the name: a plain file name of the folder shown; an open
// dialog that wants an existing file says so when there is none, a save dialog that asks
// before overwriting asks when the file is there (its default extension counted as the
// caller adds it). Cancel, Escape and the close box give nothing.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/file_dialog.h"

namespace nx::ui::web {

inline constexpr int kFileFolderId = 1088;
inline constexpr int kFileListId = 1120;
inline constexpr int kFileTypesId = 1136;
inline constexpr int kFileNameId = 1152;

// Shows the dialog and serves the calling thread's queue until it is answered: the chosen
// file's path, or nothing.
std::optional<std::u16string> ShowFileDialogWindow(const FileDialogRequest& request);

}  // namespace nx::ui::web
