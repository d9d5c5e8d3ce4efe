// Devices on loopback sockets for the encapsulation and listener tests, each serving on a
// thread of its own until destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "drivers/vallib_3/ports/tests/port_test_support.h"
#include "platform/net/socket.h"

namespace port_tests {

enum class PeerBehaviour {
  Echo,           // sends back every chunk it receives
  Silent,         // reads and never answers
  HalfThenClose,  // answers half a frame, then hangs up
  CloseAtOnce,    // hangs up as soon as a connection is made
};

// A TCP device: one connection at a time, a new one replacing the one before.
class CTcpPeer {
 public:
  explicit CTcpPeer(PeerBehaviour behaviour, std::uint32_t address = nx::net::kLoopbackAddress);
  ~CTcpPeer();

  std::uint16_t Port() const { return m_port; }
  std::atomic<int> connections{0};
  Recorder<Bytes> chunks;  // what arrived, chunk by chunk
  Bytes AllReceived() const;

 private:
  void Serve();
  void Answer(nx::net::Socket& connection, const Bytes& chunk);

  const PeerBehaviour m_behaviour;
  nx::net::Socket m_listener;
  std::uint16_t m_port = 0;
  nx::net::WakeEvent m_stop;
  std::thread m_thread;
};

// A UDP device that answers (Echo) or ignores (Silent) each datagram.
class CUdpPeer {
 public:
  explicit CUdpPeer(PeerBehaviour behaviour, std::uint32_t address = nx::net::kLoopbackAddress);
  ~CUdpPeer();

  std::uint16_t Port() const { return m_port; }
  Recorder<Bytes> datagrams;

 private:
  void Serve();

  const PeerBehaviour m_behaviour;
  nx::net::Socket m_socket;
  std::uint16_t m_port = 0;
  nx::net::WakeEvent m_stop;
  std::thread m_thread;
};

// A TCP address whose connection attempts never complete: a listener with a full queue.
class CStalledTcpAddress {
 public:
  CStalledTcpAddress();
  std::uint16_t Port() const { return m_port; }

 private:
  nx::net::Socket m_listener;
  nx::net::Socket m_queued;
  std::uint16_t m_port = 0;
};

// A loopback port no socket is bound to at the moment.
std::uint16_t FreePort(nx::net::Protocol protocol);

}  // namespace port_tests
