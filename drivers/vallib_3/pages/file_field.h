// A page's file name field: the characters a file path of the field may hold, and the
// "..." button's file dialog that fills the field and remembers the chosen folder in the
// application profile (section "Paths").
#pragma once

#include "platform/ui/window.h"
#include "platform/win/types.h"

// Letters, digits and " _:\.!#$%^()'&@}{~-".
bool IsFileFieldChar(WCHAR ch);

struct FileFieldBrowse {
  UINT titleId;  // texts of the driver module
  UINT filterId;
  const WCHAR* defaultExtension;
  const WCHAR* folderEntry;  // under "Paths"; a folder never chosen falls back to "Project Open", then "C:\"
};

// Shows the open dialog; a chosen file goes into the page's edit `editId` and its folder is
// remembered. False when the user cancelled.
bool BrowseIntoField(CWnd& page, int editId, const FileFieldBrowse& browse);
