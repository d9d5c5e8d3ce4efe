// The tables of a channel's BACnet/IP node that say which device client a received datagram
// belongs to: bound devices by their address string, devices being discovered by (network,
// instance), the one client waiting for a BBMD's BVLC-Result, and the foreign-device
// registration's time to live. `Route` runs on the node's receive thread; the rest on the
// engine thread. One lock guards it all and is held while a message is queued.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "drivers/bacnet/drv_bacnet_ip/received_message.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::bacnet {

// (network << 22) | instance: every network number keeps all its bits.
constexpr std::uint64_t MakeDeviceKey(std::uint16_t network, std::uint32_t instance) {
  return (std::uint64_t{network} << 22) | (instance & 0x3FFFFFU);
}

struct NodeEndpoint {
  std::uint16_t network = 1;
  std::uint32_t ip = 0;  // host order
  std::uint16_t port = 0;
  // The BBMD of a foreign-device channel: the only sender whose forwards and results count.
  std::optional<std::uint32_t> bbmdIp{};
};

enum class RouteResult : std::uint8_t {
  Queued,
  Ignored,      // not BACnet/IP, or the node's own broadcast
  Undecodable,  // headers that do not read, a function a client does not take, a network message
  NotFromBbmd,  // a forward or result from anyone but the configured BBMD
  NoOwner,      // nobody waits for this sender
};

class DeviceRegistry {
 public:
  explicit DeviceRegistry(NodeEndpoint endpoint) : m_endpoint(endpoint) {}

  void SetEndpoint(const NodeEndpoint& endpoint);
  NodeEndpoint Endpoint();

  // False when the key or address is taken already (nothing changes).
  bool AddDeviceInstance(ReceiveQueue* client, std::uint64_t key);
  void RemoveDeviceInstance(std::uint64_t key);
  bool AddDeviceAddress(ReceiveQueue* client, const std::string& address);
  void RemoveDeviceAddress(const std::string& address);

  void SetRegistrationOwner(ReceiveQueue* client);
  void ClearRegistrationOwner();
  // Whether another client than `client` waits for a BVLC-Result.
  bool OwnedByOther(const ReceiveQueue* client);

  // On the tick: `enabled` keeps the registration for `timeToLive` seconds from now.
  void StartRegistrationTimer(bool enabled, std::uint16_t timeToLive);
  // Milliseconds the registration has left; 0 (and the timer off) once it ran out.
  DWORD RegistrationRemaining();

  RouteResult Route(std::span<const std::uint8_t> bytes, std::uint32_t sourceIp, std::uint16_t sourcePort);

 private:
  ReceiveQueue* OwnerOf(const Datagram& datagram, const ReceivedMessage& message);

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverCard};
  NodeEndpoint m_endpoint;
  std::unordered_map<std::uint64_t, ReceiveQueue*> m_instances;
  std::map<std::string, ReceiveQueue*> m_addresses;
  ReceiveQueue* m_registrationOwner = nullptr;
  bool m_registered = false;
  DWORD m_registrationMs = 0;
  DWORD m_registrationStart = 0;
};

}  // namespace nx::bacnet
