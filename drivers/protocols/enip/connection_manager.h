// Requests to the Connection Manager (class 6, instance 1): Forward Open and Forward Close of a
// class 3 connection, and Unconnected Send, which routes an embedded request along a path.
// Builders return the CIP request (service onwards) that goes into an unconnected data item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::enip {

inline constexpr std::uint8_t kServiceForwardOpen = 0x54;
inline constexpr std::uint8_t kServiceForwardClose = 0x4E;
inline constexpr std::uint8_t kServiceUnconnectedSend = 0x52;

// The connection IDs a client proposes for connection number n: O->T 0x8000'nnnn and T->O
// 0x80FE'(n-1), the low half counted in 16 bits.
std::uint32_t OriginatorToTargetId(std::uint16_t connectionNumber);
std::uint32_t TargetToOriginatorId(std::uint16_t connectionNumber);

// The triple that names a connection to the target; Forward Open and Close carry the same.
struct ConnectionTriple {
  std::uint16_t serial = 0;
  std::uint16_t vendorId = 0;
  std::uint32_t originatorSerial = 0;
  bool operator==(const ConnectionTriple&) const = default;
};

struct ForwardOpenRequest {
  ConnectionTriple triple;
  std::uint8_t priorityTick = 0x05;
  std::uint8_t timeoutTicks = 0xF7;
  std::uint8_t timeoutMultiplier = 0;
  std::uint32_t rpiUs = 2'000'000;              // both directions
  std::uint16_t connectionParameters = 0x43F4;  // both directions
  std::uint8_t transportTrigger = 0xA3;
  // Route, class, instance and connection point segments; an odd byte is not counted.
  std::vector<std::uint8_t> connectionPath;
};
std::vector<std::uint8_t> BuildForwardOpen(const ForwardOpenRequest& request);

struct ForwardCloseRequest {
  ConnectionTriple triple;
  std::uint8_t priorityTick = 0x05;
  std::uint8_t timeoutTicks = 0xF7;
  std::vector<std::uint8_t> connectionPath;
};
std::vector<std::uint8_t> BuildForwardClose(const ForwardCloseRequest& request);

// A connection path: the route, then class and instance segments (8-bit), then connection
// point 1 when asked.
std::vector<std::uint8_t> ConnectionPath(std::span<const std::uint8_t> route, std::uint8_t classId,
                                         std::uint8_t instance, bool connectionPoint);

// Unconnected Send of `embedded` (padded to an even size) along `route` (an even number of
// bytes), priority 0x07 and 233 time-out ticks.
std::vector<std::uint8_t> BuildUnconnectedSend(std::span<const std::uint8_t> embedded,
                                               std::span<const std::uint8_t> route);

// What a Forward Open reply's data begins with (status 0).
struct ForwardOpenReply {
  std::uint32_t originatorToTargetId = 0;
  std::uint32_t targetToOriginatorId = 0;
  ConnectionTriple triple;
};
// False when the data is shorter than the IDs and the triple.
bool DecodeForwardOpenReply(std::span<const std::uint8_t> data, ForwardOpenReply& out);
// The triple a Forward Close reply's data begins with; false when shorter.
bool DecodeForwardCloseReply(std::span<const std::uint8_t> data, ConnectionTriple& out);

// What a target reads from a Forward Open or Forward Close request (service onwards).
struct ConnectionRequest {
  std::uint8_t service = 0;
  std::uint32_t originatorToTargetId = 0;  // Forward Open only
  std::uint32_t targetToOriginatorId = 0;  // Forward Open only
  ConnectionTriple triple;
  std::span<const std::uint8_t> connectionPath;
};
bool DecodeConnectionRequest(std::span<const std::uint8_t> request, ConnectionRequest& out);

// What a target reads from an Unconnected Send: the embedded request and the route.
struct UnconnectedSendRequest {
  std::span<const std::uint8_t> embedded;
  std::span<const std::uint8_t> route;
};
// `request` starts behind the service and request path (at the priority byte).
bool DecodeUnconnectedSend(std::span<const std::uint8_t> request, UnconnectedSendRequest& out);

}  // namespace nx::enip
