// Dialog templates, control IDs and help contexts of the slave driver's pages.
#pragma once

#include "platform/win/types.h"

namespace nx::modbus_listen::pages {

// Dialog templates.
inline constexpr UINT kTimeoutProperty = 30506;
inline constexpr UINT kTimeoutWizard = 20506;
inline constexpr UINT kMemoryProperty = 5000;
inline constexpr UINT kMemoryWizard = 5050;

// Help contexts.
inline constexpr DWORD kMemoryHelp = 2001;
inline constexpr DWORD kTimeoutHelp = 2002;

// Controls of the Timeout page.
inline constexpr UINT kCommunicationsTimeout = 1001;
inline constexpr UINT kRequestTimeout = 1002;

// Controls of the Memory page.
inline constexpr UINT kZeroBased = 1010;
inline constexpr UINT kFirstWordLow = 1011;
inline constexpr UINT kFirstDwordLow = 1012;
inline constexpr UINT kAllowedAddresses = 1013;
inline constexpr UINT kBadUntilWrite = 1014;

// The request time-out edit takes at most this many characters.
inline constexpr int kRequestTimeoutDigits = 5;

}  // namespace nx::modbus_listen::pages
