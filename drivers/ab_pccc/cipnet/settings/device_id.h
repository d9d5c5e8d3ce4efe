// Device IDs of the driver: the IPv4 address of the EtherNet/IP module the driver connects to
// and, for controllers behind it, the CIP route to the processor:
//
//   Logix:        ip "," port "," [ "[" link "," port ... "]" "," ] cpu-slot   (or ip ":" cpu-slot)
//   DH+ and ControlNet gateways: ip "," port "," [ path "," ] slot "." A|B "." node
//   ENI modules, MicroLogix 1100 and 1400: ip alone (ENI Logix also the Logix form when the
//   registry allows it)
//
// The check rewrites a valid ID in its normal form; the route builder turns a stored ID into
// the address and the CIP port segments of the connection requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::cipnet {

// The normal form of a valid ID of the model (`eniLogixPort`: the driver's registry value
// that lets ENI Logix models take the full Logix form), or nothing when the ID is not valid.
std::optional<std::u16string> CheckDeviceId(std::u16string_view text, int model, bool eniLogixPort);

struct DeviceRoute {
  bool valid = false;               // false: the ID did not parse; the route is what was read
  std::uint32_t address = 0;        // host order: the first number is the most significant byte
  std::vector<std::uint8_t> route;  // the CIP port segments
  std::uint8_t gatewayChannel = 0;  // DH+ gateways: 1 for channel A, 2 for B
  std::uint8_t node = 0;            // DH+ gateways: the node; 0 otherwise
};

// The route of a stored ID. Ports 0 to 14 take the port segment's one byte; higher ports its
// extended form (0x0F and the port in two bytes), as the segment's own byte has no room for
// them. A link given as an address sets the extended-link bit and is written as its text,
// padded to an even length.
DeviceRoute BuildPortSegment(int model, std::u16string_view text);

}  // namespace nx::cipnet
