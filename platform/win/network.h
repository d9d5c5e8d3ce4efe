// The Windows network as the system answers for it: whether there is one
// (GetSystemMetrics(SM_NETWORK)) and the enumeration of its resources (WNetOpenEnumW,
// WNetEnumResourceW, WNetCloseEnum). This platform reaches no other computer, so it answers
// "no network" (the SM_NETWORK bit clear, ERROR_NO_NETWORK) unless a test supplies a network
// tree with ScopedNetwork.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr int SM_NETWORK = 63;

inline constexpr DWORD RESOURCE_CONNECTED = 1;
inline constexpr DWORD RESOURCE_GLOBALNET = 2;
inline constexpr DWORD RESOURCETYPE_ANY = 0;
inline constexpr DWORD RESOURCEUSAGE_CONNECTABLE = 1;
inline constexpr DWORD RESOURCEUSAGE_CONTAINER = 2;
inline constexpr DWORD RESOURCEDISPLAYTYPE_GENERIC = 0;
inline constexpr DWORD RESOURCEDISPLAYTYPE_DOMAIN = 1;
inline constexpr DWORD RESOURCEDISPLAYTYPE_SERVER = 2;
inline constexpr DWORD RESOURCEDISPLAYTYPE_SHARE = 3;
inline constexpr DWORD RESOURCEDISPLAYTYPE_NETWORK = 6;
inline constexpr DWORD ERROR_NO_NETWORK = 1222;
inline constexpr DWORD NO_ERROR = 0;

struct NETRESOURCEW {
  DWORD dwScope;
  DWORD dwType;
  DWORD dwDisplayType;
  DWORD dwUsage;
  LPWSTR lpLocalName;
  LPWSTR lpRemoteName;
  LPWSTR lpComment;
  LPWSTR lpProvider;
};

// The metrics of the system: SM_NETWORK has its lowest bit set while a network is there; every
// other index answers 0.
int GetSystemMetrics(int index);

// Opens an enumeration of the global network's resources: the top level without `resource`,
// else the children of the container named by its remote name (or, without one, its provider).
// ERROR_NO_NETWORK without a network; ERROR_INVALID_PARAMETER for another scope or a resource
// that is not a container of the network.
DWORD WNetOpenEnumW(DWORD scope, DWORD type, DWORD usage, const NETRESOURCEW* resource, HANDLE* enumeration);
// Fills `buffer` with as many of the next records (at most `*count`; 0xFFFFFFFF: all) as fit
// beside their texts, and sets `*count`; ERROR_NO_MORE_ITEMS once every record was given,
// ERROR_MORE_DATA with `*bufferSize` the size needed when not even the next one fits.
DWORD WNetEnumResourceW(HANDLE enumeration, DWORD* count, void* buffer, DWORD* bufferSize);
DWORD WNetCloseEnum(HANDLE enumeration);

namespace nx::win {

// One resource of a network tree a test supplies.
struct NetworkResource {
  DWORD displayType = RESOURCEDISPLAYTYPE_GENERIC;
  DWORD usage = RESOURCEUSAGE_CONTAINER;
  std::u16string remoteName;
  std::u16string comment;
  std::u16string provider;
  std::vector<NetworkResource> children;
};

// For tests: the network is there, with `top` its top-level resources (the networks), until the
// scope ends; the previous answer then comes back.
class ScopedNetwork {
 public:
  explicit ScopedNetwork(std::vector<NetworkResource> top);
  ~ScopedNetwork();
  ScopedNetwork(const ScopedNetwork&) = delete;
  ScopedNetwork& operator=(const ScopedNetwork&) = delete;

 private:
  struct Saved;
  Saved* m_saved;
};

}  // namespace nx::win
