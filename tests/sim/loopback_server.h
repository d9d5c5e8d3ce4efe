// A simulator served on the test's own loopback address (TestLoopbackAddress) over UDP or TCP,
// on a port of the system's choice: what an Ethernet driver's engine test opens for each
// transport it runs over.
//
//   sim::LoopbackServer server(simulator, tcp);
//   device.SetStringId(... server.Port() ...);
#pragma once

#include <cstdint>
#include <memory>

#include "tests/sim/sockets.h"

namespace nx::sim {

class LoopbackServer {
 public:
  LoopbackServer(Simulator& simulator, bool tcp) {
    if (tcp) {
      m_tcp = std::make_unique<TcpServer>(simulator, TestLoopbackAddress(), 0);
    } else {
      m_udp = std::make_unique<UdpServer>(simulator, TestLoopbackAddress(), 0);
    }
  }

  std::uint16_t Port() const { return m_tcp != nullptr ? m_tcp->Port() : m_udp->Port(); }

 private:
  std::unique_ptr<UdpServer> m_udp;
  std::unique_ptr<TcpServer> m_tcp;
};

}  // namespace nx::sim
