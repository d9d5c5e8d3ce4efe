// The computer's network adapters as channels choose them: the default adapter first (its
// address -1), then one entry per IPv4 address other than the loopback and broadcast ones,
// named after its interface and address ("eth0 [192.168.1.20]"), the address as the system
// gives it (network order; 0 becomes -1).
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/net/interfaces.h"
#include "platform/win/types.h"

namespace nx::app {

struct CNetworkAdapterEntry {
  CString name;
  DWORD address = static_cast<DWORD>(-1);
};

// The texts the entries are named with.
struct AdapterTexts {
  CString defaultAdapter;      // the default adapter's entry
  CString withDescription;     // "%s [%s]": the interface's description and the address
  CString withoutDescription;  // "[%s]": the address
};

// An interface description longer than this is cut to 17 characters and "...".
inline constexpr int kMaxAdapterDescription = 20;

// The list of the computer's interfaces now; empty when the system cannot tell.
std::vector<CNetworkAdapterEntry> BuildNetworkAdapterList(const AdapterTexts& texts);
// The list of those interfaces.
std::vector<CNetworkAdapterEntry> MakeAdapterEntries(const std::vector<net::IPv4Interface>& interfaces,
                                                     const AdapterTexts& texts);

// The address of the entry named `name` (case ignored) unless it is -1; else, when `name`
// holds "[...]", the first entry whose name holds that part, whose name then replaces
// `name`; else -1.
DWORD FindNetworkAdapter(const std::vector<CNetworkAdapterEntry>& entries, CString& name);

}  // namespace nx::app
