// The four functions the server hands every driver before it starts it: logging, finding a
// channel of the driver, showing the driver's help and resolving host names.
#pragma once

#include <atomic>

#include "platform/win/types.h"

class CChannel;

// Adds the text to the server's event log under the source (the driver name); event type
// 0 to 3.
using fnDriverLogMsg = int (*)(const WCHAR* source, const WCHAR* text, int eventType);
// The index-th (0-based) channel of the project whose driver is the named driver, or null.
using fnDriverGetChannel = CChannel* (*)(const WCHAR* driverName, int index);
// Opens the named driver's help with a command and its data.
using fnDriverShowHelp = int (*)(const WCHAR* driverName, UINT command, DWORD data);
// Nine values, passed through to the server's host name resolver: a 32-bit value, a
// 16-byte identifier as four 32-bit words, the host name (a const WCHAR*, pointer-wide), a
// 32-bit value, the time-out in ms and the caller's address array (a std::vector<DWORD>*,
// pointer-wide) to which the IPv4 addresses are appended in network byte order.
using fnResolveHostByName = int (*)(DWORD, DWORD, DWORD, DWORD, DWORD, ULONG_PTR, DWORD, DWORD, ULONG_PTR);

// Set once before the driver starts and read from every driver thread.
struct ServerCallbacks {
  std::atomic<fnDriverLogMsg> log{nullptr};
  std::atomic<fnDriverGetChannel> getChannel{nullptr};
  std::atomic<fnDriverShowHelp> showHelp{nullptr};
  std::atomic<fnResolveHostByName> resolveHost{nullptr};
};
