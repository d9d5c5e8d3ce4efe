// IDs of the texts of the advanced simulator's string table (strings.cpp). The messages it
// shares with the ODBC client driver are named in drivers/dbsim/odbc_common/strings.h; the
// ones below are its own, or carry other texts under the same numbers.
#pragma once

#include "platform/win/types.h"

namespace nx::advsim::strings {

inline constexpr UINT kDriverName = 4601;  // "Advanced Simulator"
inline constexpr UINT kFamilyName = 4509;

// Settings summary of a device.
inline constexpr UINT kTableSelection = 4505;  // table
inline constexpr UINT kReadOnlyTags = 4508;
inline constexpr UINT kRecordInterval = 4512;  // milliseconds
inline constexpr UINT kMoveToFirstOn = 4513;
inline constexpr UINT kMoveToFirstOff = 4514;

// The tab title of the table settings page.
inline constexpr UINT kTableTab = 10001;

}  // namespace nx::advsim::strings
