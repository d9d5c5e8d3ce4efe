/*
 * Reads the system's interface list, which holds one entry per address and not per interface.
 * Listing turns the IPv4 entries into records, while the look-up by index merges the entries that
 * share the interface's name. Both free the list on return through its owning pointer.
 */
#include "platform/net/interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <memory>

namespace nx::net {
namespace {

using AddressList = std::unique_ptr<ifaddrs, decltype(&freeifaddrs)>;

// A failed query gives a null list, over which the loops below simply do not run.
AddressList SystemAddresses() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) list = nullptr;
  return AddressList(list, &freeifaddrs);
}

DWORD IPv4Of(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_INET) return 0;
  return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

InterfaceFlags FlagsOf(unsigned int flags) {
  return {.loopback = (flags & IFF_LOOPBACK) != 0, .up = (flags & IFF_UP) != 0, .running = (flags & IFF_RUNNING) != 0};
}

}  // namespace

std::vector<IPv4Interface> ListIPv4Interfaces() {
  std::vector<IPv4Interface> interfaces;
  const AddressList list = SystemAddresses();
  for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    // The broadcast field shares storage with the peer address of a point-to-point link, so it
    // means broadcast only when the flag is set.
    const bool broadcast = (entry->ifa_flags & IFF_BROADCAST) != 0;
    interfaces.push_back({.name = entry->ifa_name,
                          .index = if_nametoindex(entry->ifa_name),
                          .address = IPv4Of(entry->ifa_addr),
                          .mask = IPv4Of(entry->ifa_netmask),
                          .broadcast = broadcast ? IPv4Of(entry->ifa_broadaddr) : 0,
                          .flags = FlagsOf(entry->ifa_flags)});
  }
  return interfaces;
}

bool FindInterface(DWORD index, LinkInterface& info) {
  char name[IF_NAMESIZE] = {};
  // info is written only after the index proves to exist, so false leaves it unchanged.
  if (index == 0 || if_indextoname(index, name) == nullptr) return false;
  info = LinkInterface{};
  info.name = name;
  info.index = index;
  const AddressList list = SystemAddresses();
  for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
    if (info.name != entry->ifa_name) continue;
    info.flags = FlagsOf(entry->ifa_flags);
    if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
      // sll_addr has room for 8 bytes, while sll_halen can be larger: 20 is cut to 8.
      const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
      info.linkAddress.assign(link->sll_addr, link->sll_addr + length);
    }
  }
  return true;
}

}  // namespace nx::net
