// The server's message texts and enumeration names, loaded by numeric ID: from the
// application's resource module (the resource file "nexres.dll"), and then from the tables
// that the program's own parts register.
#pragma once

#include <optional>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model::host {

// Message IDs of the driver host; their texts are in the resource file.
inline constexpr UINT kMsgDuplicateDriverName = 1816;   // driver name, new DLL's file name, listed DLL's file name
inline constexpr UINT kMsgHelpFileNotOpened = 1908;     // help file path
inline constexpr UINT kMsgDriverNotLoaded = 2839;       // DLL path
inline constexpr UINT kMsgAddressCheckNoDriver = 2843;  // driver name
inline constexpr UINT kMsgNoHelpFile = 2900;            // help file path
inline constexpr UINT kMsgDriverLoaded = 3807;          // driver name
inline constexpr UINT kMsgDriverStarting = 3808;        // driver name
inline constexpr UINT kMsgDriverStopping = 3809;        // driver name
inline constexpr UINT kMsgDriverUnloaded = 3824;        // driver name
inline constexpr UINT kMsgGeneratingTags = 3848;        // device's qualified name

// The text of the ID, or nothing when no text has that ID.
std::optional<CString> LoadServerText(UINT id);
// The text of the ID, or empty.
CString ServerText(UINT id);

}  // namespace nx::model::host
