// A channel's BACnet/IP node: one UDP socket on the channel's adapter address and port, whose
// receive thread routes every datagram through the device tables to the client it belongs to,
// and through which the clients send their requests (broadcasts too). A socket bound to a
// unicast address gets no broadcasts, so a second one on the adapter's broadcast address and
// the same port takes those (the node's own among them, which routing ignores).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/bacnet/drv_bacnet_ip/device_registry.h"
#include "drivers/kit/transport/datagram_server.h"

namespace nx::bacnet {

// BACnet/IP datagrams are at most this long both ways.
inline constexpr std::size_t kMaxDatagram = 2048;

class BacnetNode {
 public:
  // `onBindFailed` hears the error of a failed bind once until a bind succeeds.
  explicit BacnetNode(std::function<void(int error)> onBindFailed = {});
  ~BacnetNode();
  BacnetNode(const BacnetNode&) = delete;
  BacnetNode& operator=(const BacnetNode&) = delete;

  // Binds to the endpoint's address and port (again only when they changed), and to the
  // adapter's broadcast address when given; true when the unicast socket is bound.
  bool Open(const NodeEndpoint& endpoint, std::optional<std::uint32_t> broadcast = std::nullopt);
  void Close();
  // Sends one datagram from the node's port; false when it did not go or is too long.
  bool SendTo(std::span<const std::uint8_t> frame, std::uint32_t ip, std::uint16_t port);

  DeviceRegistry& Registry() { return m_registry; }
  // The channel's invoke IDs: each request takes the next, 255 wrapping to 0.
  std::uint8_t NextInvokeId() { return m_nextInvokeId.fetch_add(1); }
  // The node's own B/IP address: its bound address and port.
  BipAddress LocalAddress();

 private:
  // Both sockets' datagrams go through the device tables.
  kit::DatagramServer::Receiver Router();

  DeviceRegistry m_registry{{}};
  kit::DatagramServer m_server;
  kit::DatagramServer m_broadcasts;
  std::function<void(int error)> m_onBindFailed;
  bool m_bound = false;
  std::optional<std::uint32_t> m_broadcastIp;
  std::atomic<std::uint8_t> m_nextInvokeId{0};
};

}  // namespace nx::bacnet
