// The import page's path fields: the characters they take, and the folder browser's status
// line.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::itclient::pages {

// Whether the folder and CSV file edits take the character: letters, digits and
// " _:\.!#$%^()'&@}{~-", and '/', which the paths of this system are made of.
bool IsPathChar(WCHAR ch);

// The folder browser's status line for a folder: a path of more than 40 characters as "..."
// and its last 40 characters, from their first separator on when they hold one.
std::u16string FolderStatusText(std::u16string_view folder);

}  // namespace nx::itclient::pages
