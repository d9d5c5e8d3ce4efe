// An Ethernet Global Data node for the EGD driver's tests: it produces packets of its own
// making (good ones and crafted faulty ones: wrong type, version, status, length or producer)
// to a consumer, and receives what a producer sends it, with each datagram's arrival time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/io_wait.h"
#include "platform/net/socket.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

struct EgdPacketFields {
  std::uint8_t type = 13;
  std::uint8_t version = 1;
  std::uint16_t requestId = 0;
  std::uint32_t producer = 0;  // host byte order
  std::uint32_t exchange = 0;
  std::uint16_t status = 0;
};

// The packet's bytes: the header, then `data` as it is (no limit: an oversized one is a fault).
Bytes EgdPacket(const EgdPacketFields& fields, const Bytes& data);

struct ReceivedDatagram {
  Bytes bytes;
  std::chrono::steady_clock::time_point at;
};

class EgdPeer {
 public:
  // Bound to `address` (host byte order) and `port` (0: the system's choice; a fixed port
  // with SO_REUSEADDR).
  explicit EgdPeer(std::uint32_t address, std::uint16_t port = 0);
  bool Bound() const { return m_bound; }

  // Multicast: a group joined, and the interface the node's own group packets go out on
  // (addresses in host byte order); 0 or the socket error.
  int JoinGroup(std::uint32_t group, std::uint32_t interfaceAddress) {
    return m_socket.JoinGroup(group, interfaceAddress);
  }
  int SetMulticastInterface(std::uint32_t interfaceAddress) { return m_socket.SetMulticastInterface(interfaceAddress); }

  bool Send(const net::Endpoint& to, const Bytes& datagram);
  // The next datagram within `timeout`.
  std::optional<ReceivedDatagram> Receive(net::Timeout timeout);
  // From now on the IP time-to-live of each datagram is kept as it arrived; the next datagram's,
  // within `timeout` (the datagram is taken).
  void KeepTimeToLive();
  std::optional<int> ReceiveTimeToLive(std::chrono::milliseconds timeout);

 private:
  net::Socket m_socket;
  bool m_bound = false;
};

}  // namespace nx::sim
