/*
 * Looks for a device of another channel that shares both the local endpoint and the device address
 * of the given one. Channels are narrowed by local address and port first, then their devices are
 * compared by address. The first match is reported by message box or log and ends the search, so
 * one call gives at most one report.
 */
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/network_conflict.h"

#include <optional>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::fins_eth {
namespace {

std::optional<std::uint32_t> LocalOf(CChannel* channel) {
  DWORD adapter = 0;
  channel->GetNetworkAdapterInfo(&adapter);
  return LocalAddressOf(adapter).address;
}

std::optional<std::uint32_t> AddressOf(CDevice* device) {
  const WCHAR* id = device->GetStringId();
  return DeviceAddressOf(id != nullptr ? id : u"");
}

}  // namespace

bool NoNetworkConflict(CChannel* channel, std::uint16_t port, CDevice* device, ConflictReport report) {
  if (channel == nullptr || device == nullptr) return true;
  const auto local = LocalOf(channel);
  const auto address = AddressOf(device);
  // Without a local address the channel binds nowhere and meets no other.
  if (!local || !address) return true;
  // Both loops count up from 0 until the framework returns null, which marks the end of the list.
  for (int index = 0;; ++index) {
    CChannel* other = FwGetChannel(index);
    if (other == nullptr) return true;
    // The other channel's port is its stored one, while `port` may be a value still being edited.
    if (other == channel || LocalOf(other) != local || ChannelSettingsOf(other->GetCustomProp()).port != port) {
      continue;
    }
    for (int at = 0;; ++at) {
      CDevice* theirs = other->GetDevice(at);
      if (theirs == nullptr) break;
      // A device whose ID is no address yields an empty optional, which never equals the address
      // found above.
      if (AddressOf(theirs) != address) continue;
      const WCHAR* names[] = {channel->GetName(), device->GetName(), other->GetName(), theirs->GetName()};
      // Null names become empty strings before they go out as message arguments.
      for (const WCHAR*& name : names) name = name != nullptr ? name : u"";
      if (report == ConflictReport::MessageBox) {
        FwMessageBox(strings::kConflictBox, names[0], names[1], names[2], names[3]);
      } else {
        FwLogMessage(strings::kConflictDeactivated, names[0], names[1], names[2], names[3]);
      }
      return false;
    }
  }
}

}  // namespace nx::omron::fins_eth
