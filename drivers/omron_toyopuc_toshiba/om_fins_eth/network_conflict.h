// Two channels of this driver whose sockets bind to the same local address and port cannot
// both talk to one device: the device's responses would reach either. The check compares a
// device's address with every device of the other channels on the same local address and
// port; devices of the same channel share its one link and never conflict.
#pragma once

#include <cstdint>

class CChannel;
class CDevice;

namespace nx::omron::fins_eth {

enum class ConflictReport : std::uint8_t {
  MessageBox,  // 2517, for a page the user confirms
  Log,         // 2516, for a device whose requests then fail
};

// True when `device` on `channel` with the channel's port `port` conflicts with no device of
// another channel.
bool NoNetworkConflict(CChannel* channel, std::uint16_t port, CDevice* device, ConflictReport report);

}  // namespace nx::omron::fins_eth
