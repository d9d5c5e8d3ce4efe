// Messages and names of the plug-in hosts by ID, and the formatting of events that carry a
// plug-in's display name.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::plugins {

enum : UINT {
  kMsgUnknownTopicItem = 1869,    // "[topic] item"
  kMsgNioItemFailed = 1872,       // item ID
  kMsgHelpFileNotOpened = 1908,   // help file path
  kMsgUnknownPlugIn = 1912,       // display name
  kMsgOracleItemFailed = 1922,    // item ID
  kMsgPlugInCallFailed = 1960,    // display name, entry point
  kMsgPlugInCallHung = 1961,      // display name, entry point, seconds
  kMsgPlugInEntryMissing = 1962,  // display name, entry point
  kMsgPlugInNotLoadable = 1963,   // display name, module path
  kMsgPlugInStarting = 5051,      // display name
  kMsgPlugInStopping = 5052,      // display name
  kMsgPlugInStartFailed = 5053,   // display name
  kTextUntitledProject = 5172,
  kTextDxDisplayName = 8500,
  kTextLoggerDisplayName = 8600,
  kTextOracleDisplayName = 8601,
  kTextUaDisplayName = 8603,
  kTextMutexName = 20008,
  kTextWindowClassName = 20009,
  kTextOpcProgId = 20014,
};

// The server's text of the ID; empty when it has none.
CString PlugInText(UINT id);

}  // namespace nx::plugins
