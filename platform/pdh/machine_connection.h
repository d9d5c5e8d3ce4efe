// The connection to a machine that a counter browser makes before it lists the machine's
// counters, in the shape of the network connection calls. Only this computer can be browsed
// here: a connection to its machine path ("\\" and its host name, or "\\localhost") succeeds
// and needs no credentials; any other remote name gives ERROR_BAD_NET_NAME.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD RESOURCETYPE_ANY = 0;
inline constexpr DWORD CONNECT_UPDATE_PROFILE = 1;
inline constexpr DWORD ERROR_BAD_NET_NAME = 67;
inline constexpr DWORD ERROR_NOT_CONNECTED = 2250;

struct NETRESOURCEW {
  DWORD dwScope = 0;
  DWORD dwType = RESOURCETYPE_ANY;
  DWORD dwDisplayType = 0;
  DWORD dwUsage = 0;
  LPWSTR lpLocalName = nullptr;
  LPWSTR lpRemoteName = nullptr;
  LPWSTR lpComment = nullptr;
  LPWSTR lpProvider = nullptr;
};

DWORD WNetAddConnection2W(NETRESOURCEW* resource, LPCWSTR password, LPCWSTR userName, DWORD flags);
DWORD WNetCancelConnection2W(LPCWSTR name, DWORD flags, BOOL force);
