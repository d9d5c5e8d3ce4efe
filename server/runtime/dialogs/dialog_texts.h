// The IDs of the About and confirmation dialogs' texts in the resource file.
#pragma once

#include "platform/win/types.h"

namespace nx::dialogs {

inline constexpr UINT kTextAboutTitle = 5178;
inline constexpr UINT kTextApplicationName = 20002;
inline constexpr UINT kTextDescription = 20004;
inline constexpr UINT kTextCopyright = 20005;
inline constexpr UINT kTextContact = 20006;
// An edition's own description and version text; without them the dialog shows the
// description and the program's version.
inline constexpr UINT kTextEditionDescription = 20016;
inline constexpr UINT kTextEditionVersion = 20017;

}  // namespace nx::dialogs
