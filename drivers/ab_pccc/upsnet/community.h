// The community octets a device's requests carry: the user's own community, or the octets of
// the preset it names, which are the driver's settings "ReadWriteCommunity" (by default
// "mossgap") and "ReadOnlyCommunity" (by default "tindra") in its registry key. No community is
// ever logged.
#pragma once

#include <cstdint>
#include <vector>

namespace nx::upsnet {

struct UpsDeviceSettings;

std::vector<std::uint8_t> CommunityOctets(const UpsDeviceSettings& settings);

}  // namespace nx::upsnet
