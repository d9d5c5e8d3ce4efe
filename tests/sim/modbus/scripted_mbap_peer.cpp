/*
 * Joins a recording script codec, a simulator and one TCP or UDP server, and throws when no port
 * was bound.
 */
#include "tests/sim/modbus/scripted_mbap_peer.h"

#include <stdexcept>

namespace nx::modbus::test {

ScriptedMbapPeer::ScriptedMbapPeer(net::Protocol protocol, Script script, std::uint32_t address)
    : m_codec([this, script = std::move(script)](const Bytes& request) {
        // Recorded before the script runs, so a request left unanswered is kept too.
        requests.Add(request);
        return script(request);
      }) {
  if (protocol == net::Protocol::Tcp) {
    m_tcp = std::make_unique<sim::TcpServer>(m_simulator, address);
  } else {
    m_udp = std::make_unique<sim::UdpServer>(m_simulator, address);
  }
  if (Endpoint().port == 0) throw std::runtime_error("the scripted peer cannot listen");
}

}  // namespace nx::modbus::test
