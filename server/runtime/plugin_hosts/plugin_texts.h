// Messages and names of the plug-in hosts by ID (their texts are in the resource file), and
// the formatting of events that carry a plug-in's display name.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::plugins {

inline constexpr UINT kMsgUnknownTopicItem = 1869;    // "[topic] item"
inline constexpr UINT kMsgNioItemFailed = 1872;       // item ID
inline constexpr UINT kMsgHelpFileNotOpened = 1908;   // help file path
inline constexpr UINT kMsgUnknownPlugIn = 1912;       // display name
inline constexpr UINT kMsgOracleItemFailed = 1922;    // item ID
inline constexpr UINT kMsgPlugInCallFailed = 1960;    // display name, entry point
inline constexpr UINT kMsgPlugInCallHung = 1961;      // display name, entry point, seconds
inline constexpr UINT kMsgPlugInEntryMissing = 1962;  // display name, entry point
inline constexpr UINT kMsgPlugInNotLoadable = 1963;   // display name, module path
inline constexpr UINT kMsgPlugInStarting = 5051;      // display name
inline constexpr UINT kMsgPlugInStopping = 5052;      // display name
inline constexpr UINT kMsgPlugInStartFailed = 5053;   // display name
inline constexpr UINT kTextUntitledProject = 5172;
inline constexpr UINT kTextDxDisplayName = 8500;
inline constexpr UINT kTextLoggerDisplayName = 8600;
inline constexpr UINT kTextOracleDisplayName = 8601;
inline constexpr UINT kTextUaDisplayName = 8603;
inline constexpr UINT kTextMutexName = 20008;
inline constexpr UINT kTextWindowClassName = 20009;
inline constexpr UINT kTextOpcProgId = 20014;

// The server's text of the ID; empty when it has none.
CString PlugInText(UINT id);

}  // namespace nx::plugins
