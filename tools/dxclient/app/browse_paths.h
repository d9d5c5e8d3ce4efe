// The browse paths of a DX connection as the connection dialog's text holds them: separated
// by commas, each trimmed of white space at both ends.
#pragma once

#include <string_view>
#include <vector>

#include "platform/mfc/cstring.h"

namespace nx::dxclient {

// The paths of `text`: none for an empty text; otherwise the pieces between commas, trimmed,
// an empty piece before a comma kept as an empty path. Nothing after the last comma adds no
// path.
std::vector<CString> SplitBrowsePaths(std::u16string_view text);

// The paths joined with ", ", as the dialog shows a connection's paths.
CString JoinBrowsePaths(const std::vector<CString>& paths);

}  // namespace nx::dxclient
