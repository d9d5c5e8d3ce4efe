// The four functions the server hands every driver when it binds it (C linkage). Drivers
// call them from any of their threads while their module is loaded.
#pragma once

#include "platform/win/types.h"

class CChannel;

// Adds the text, unchanged and cut to 4095 characters, to the event log with the type
// (0 to 3) and the source (the driver name). Returns 1.
extern "C" int fnDriverLogMsg(const WCHAR* source, const WCHAR* text, int eventType);
// The index-th (0-based) channel of the project, in channel-table order, among those whose
// driver is the named driver; null when there is none.
extern "C" CChannel* fnDriverGetChannel(const WCHAR* driverName, int index);
// Opens the named driver's help with the command and data unchanged; nothing for a name no
// driver has. Returns 1.
extern "C" int fnDriverShowHelp(const WCHAR* driverName, UINT command, DWORD data);
// Forwards to the server's host-name resolver: the first value, the second to fifth as one
// 16-byte identifier, the host name (a const WCHAR*), the seventh value, the time-out in ms
// and the caller's address array (a std::vector<DWORD>*, network byte order). The
// resolver's result, or -1 when the server has none.
extern "C" int fnResolveHostByName(DWORD value1, DWORD id1, DWORD id2, DWORD id3, DWORD id4, ULONG_PTR hostName,
                                   DWORD value7, DWORD timeoutMs, ULONG_PTR addresses);
