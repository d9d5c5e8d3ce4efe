/*
 * Builds the list of network adapters offered for a channel and brings a channel's stored choice
 * into line with it. The list starts with a default entry and then has one row per usable
 * interface; only rows with an address count as valid choices. The check compares stored names
 * with those valid rows, replaces what is gone, and returns whether the caller's settings were
 * changed, with its messages appended to the log.
 */
#include "drivers/plc_protocols/drv_triconex_tcp/adapter_list.h"

#include <algorithm>

#include "drivers/kit/text/device_id.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace nx::triconex {

namespace {

constexpr std::size_t kLongestDescription = 20;
// 17 characters and three dots make exactly the 20 allowed.
constexpr std::size_t kCutDescription = 17;

std::uint32_t HostOrder(std::uint32_t network) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&network);
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

bool Present(const std::vector<AdapterEntry>& valid, const std::u16string& name) {
  return std::ranges::any_of(valid, [&](const AdapterEntry& entry) { return entry.name == name; });
}

}  // namespace

std::vector<AdapterEntry> BuildAdapterList(const std::vector<net::IPv4Interface>& interfaces) {
  std::vector<AdapterEntry> list{{kDefaultAdapterName, std::nullopt}};
  for (const net::IPv4Interface& row : interfaces) {
    const std::uint32_t address = HostOrder(row.address);
    if (address == 0xFFFFFFFFu || address == 0x7F000001u) continue;
    std::u16string description = text::Utf8ToUtf16(row.name);
    if (description.size() > kLongestDescription) description = description.substr(0, kCutDescription) + u"...";
    // An interface with address 0 is still listed, but without an address, so ValidAdapters drops
    // it.
    list.push_back({text::Format(u"%s [%s]", description.c_str(), kit::FormatIpv4(address).c_str()),
                    address != 0 ? std::optional(address) : std::nullopt});
  }
  return list;
}

std::vector<AdapterEntry> ValidAdapters(const std::vector<AdapterEntry>& list) {
  std::vector<AdapterEntry> valid;
  // Index 0 is the default entry, never a choice of its own.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i].address) valid.push_back(list[i]);
  }
  return valid;
}

bool CheckStoredAdapters(ChannelAdapters& stored, const std::vector<AdapterEntry>& list,
                         const std::u16string& channelName, std::vector<AdapterMessage>& log) {
  const std::vector<AdapterEntry> valid = ValidAdapters(list);
  // More than two entries means the default and at least two interfaces. Rows without an address
  // count here, so fewer than two valid adapters may remain; the secondary check below handles
  // that.
  const bool redundancyPossible = list.size() > 2;
  bool changed = false;
  // Runs first, because switching redundancy off also skips the secondary check.
  if (stored.redundancy && !redundancyPossible) {
    log.push_back({2515, text::Format(u"Unable to use network redunancy on channel '%s'.", channelName.c_str())});
    stored.redundancy = false;
    changed = true;
  }
  if (!Present(valid, stored.primary)) {
    // With nothing to fall back on, the stored name is kept and does not count as a change.
    if (valid.empty()) {
      log.push_back({2518, u"Could not detect available network adapters for primary network."});
    } else {
      log.push_back({2516, text::Format(u"Unable to use specified primary network adapter '%s' on channel '%s'. "
                                        u"Using '%s'.",
                                        stored.primary.c_str(), channelName.c_str(), valid[0].name.c_str())});
      stored.primary = valid[0].name;
      changed = true;
    }
  }
  if (stored.redundancy && !Present(valid, stored.secondary)) {
    if (valid.size() < 2) {
      log.push_back({2519, u"Could not detect available network adapters for secondary network."});
    } else {
      log.push_back({2517, text::Format(u"Unable to use specified secondary network adapter '%s' on channel '%s'. "
                                        u"Using '%s'.",
                                        stored.secondary.c_str(), channelName.c_str(), valid[1].name.c_str())});
      stored.secondary = valid[1].name;
      changed = true;
    }
  }
  return changed;
}

}  // namespace nx::triconex
