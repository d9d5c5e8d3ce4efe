// The computer's network adapters as a Triconex channel offers them: "Default" first (no
// address of its own), then every IPv4 address but the loopback's and the broadcast's, named
// after its interface ("eth0 [10.0.0.5]", a name of more than 20 characters cut to 17 and
// "..."). And the check of a channel's stored choice against the adapters present: redundancy
// switched off where fewer than two adapters have an address, a name not present replaced by
// the first (or, for the secondary, the second) adapter, each change logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/interfaces.h"

namespace nx::triconex {

inline constexpr const char16_t* kDefaultAdapterName = u"Default";

struct AdapterEntry {
  std::u16string name;
  std::optional<std::uint32_t> address;  // host byte order; none for "Default" and 0.0.0.0
};

// From the system's list (addresses in network byte order).
std::vector<AdapterEntry> BuildAdapterList(const std::vector<net::IPv4Interface>& interfaces);
// The entries after "Default" that have an address.
std::vector<AdapterEntry> ValidAdapters(const std::vector<AdapterEntry>& list);

struct ChannelAdapters {
  bool redundancy = false;
  std::u16string primary = kDefaultAdapterName;
  std::u16string secondary = kDefaultAdapterName;
};

struct AdapterMessage {
  int id = 0;
  std::u16string text;
};

// Checks `stored` of the channel `channelName` against `list`; true when it changed (the
// channel is then modified). `log` gets the messages in order.
bool CheckStoredAdapters(ChannelAdapters& stored, const std::vector<AdapterEntry>& list,
                         const std::u16string& channelName, std::vector<AdapterMessage>& log);

}  // namespace nx::triconex
