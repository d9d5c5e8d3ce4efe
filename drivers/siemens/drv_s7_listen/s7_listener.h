// The listener of the virtual CPUs: accepts controllers' ISO-on-TCP connections on one port and
// serves each on a thread of its own (the kit's stream server) with a ListenerSession. A packet
// whose TPKT length is below 7 or above the connection's buffer, or that does not arrive whole
// in time, closes its connection. Its watch sees every packet received and sent, and the first
// packet of each connection that was refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "drivers/kit/transport/stream_server.h"
#include "drivers/siemens/drv_s7_listen/listener_session.h"

namespace nx::s7listen {

inline constexpr std::size_t kMaxConnections = 256;
inline constexpr std::uint16_t kDefaultPort = 102;

// Told on the connections' threads: a packet as it was received, an answer as it goes out.
struct ListenerWatch {
  std::function<void(std::span<const std::uint8_t> packet)> received;
  std::function<void(std::span<const std::uint8_t> packet)> sent;
  std::function<void(const net::Endpoint& peer, FrameFault fault)> refused;
};

class S7Listener {
 public:
  explicit S7Listener(ImageFinder finder, ListenerWatch watch = {});
  S7Listener(const S7Listener&) = delete;
  S7Listener& operator=(const S7Listener&) = delete;

  // Listens on `port` (0: any free port), closing every connection of an earlier start. A
  // failed bind calls `onBindFailed` once and is tried again every `bindRetry` until it
  // succeeds or the listener stops. True when listening now.
  bool Start(std::uint16_t port, net::Timeout bindRetry, std::function<void(int error)> onBindFailed);
  // Ends every connection and joins every thread within `bound`.
  bool Stop(net::Timeout bound = net::kNoTimeLimit) { return m_server.Stop(bound); }

  bool IsListening() { return m_server.IsListening(); }
  std::uint16_t Port() { return m_server.Port(); }
  std::size_t LiveConnections() { return m_server.LiveConnections(); }

 private:
  void Serve(kit::StreamConnection& connection);

  const ImageFinder m_finder;
  const ListenerWatch m_watch;
  kit::StreamServer m_server;
};

}  // namespace nx::s7listen
