// The server's message texts and enumeration names, loaded by numeric ID from the module
// that holds them (the application's resource module).
#pragma once

#include <optional>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model::host {

// Message IDs of the driver host.
enum : UINT {
  kMsgDuplicateDriverName = 1816,   // driver name, new DLL's file name, listed DLL's file name
  kMsgHelpFileNotOpened = 1908,     // help file path
  kMsgDriverNotLoaded = 2839,       // DLL path
  kMsgAddressCheckNoDriver = 2843,  // driver name
  kMsgDriverLoaded = 3807,          // driver name
  kMsgDriverStarting = 3808,        // driver name
  kMsgDriverStopping = 3809,        // driver name
  kMsgDriverUnloaded = 3824,        // driver name
  kMsgGeneratingTags = 3848,        // device's qualified name
};

// The text of the ID, or nothing when no text has that ID.
std::optional<CString> LoadServerText(UINT id);
// The text of the ID, or empty.
CString ServerText(UINT id);

}  // namespace nx::model::host
