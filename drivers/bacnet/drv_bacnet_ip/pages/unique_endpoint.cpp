/*
 * Compares a channel's bind address and UDP port with those of the driver's other channels and
 * reports the first clash in a message box. The address is worked out anew from the adapter at
 * each call, for the channel and for every other one whose port matches.
 */
#include "drivers/bacnet/drv_bacnet_ip/pages/unique_endpoint.h"

#include <cstdint>
#include <optional>

#include "common/contract/channel.h"
#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/local_addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::bacnet {
namespace {

std::optional<std::uint32_t> BindAddressOf(CChannel* channel) {
  DWORD adapter = kDefaultAdapter;
  // Without a channel the default adapter stands.
  if (channel != nullptr) channel->GetNetworkAdapterInfo(&adapter);
  return BindAddress(adapter);
}

}  // namespace

bool EndpointIsUnique(CChannel* channel, CBacnetChannelProp& record) {
  const std::optional<std::uint32_t> address = BindAddressOf(channel);
  if (!address) return false;
  const std::uint16_t port = record.Get().udpPort;
  for (int index = 0; CChannel* other = FwGetChannel(index); ++index) {
    auto* otherRecord = dynamic_cast<CBacnetChannelProp*>(other->GetCustomProp());
    // Skips the channel itself, found by pointer or by its settings record, and channels whose
    // property object is of another type.
    if (other == channel || otherRecord == nullptr || otherRecord == &record) continue;
    // Ports are compared first, which saves the address lookup for most channels. Another channel
    // without an address never matches, because `address` holds a value here.
    if (otherRecord->Get().udpPort != port || BindAddressOf(other) != address) continue;
    FwMessageBox(strings::kDuplicateEndpoint, channel != nullptr ? channel->GetName() : u"", other->GetName());
    return false;
  }
  return true;
}

}  // namespace nx::bacnet
