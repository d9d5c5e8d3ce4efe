// A Modbus TCP or UDP device for the client tests that answers each request frame with what
// the test's script returns (nothing: stays silent), on an address of 127.0.0.0/8 and a free
// port: the script codec on tests/sim's TCP or UDP server. It records every request frame and
// counts connections and the closes it sees; a fault plan may shape its answers.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/test_host/recorder.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/sockets.h"

namespace nx::modbus::test {

class ScriptedMbapPeer {
 public:
  ScriptedMbapPeer(net::Protocol protocol, Script script, std::uint32_t address = net::kLoopbackAddress);
  ScriptedMbapPeer(const ScriptedMbapPeer&) = delete;
  ScriptedMbapPeer& operator=(const ScriptedMbapPeer&) = delete;

  net::Endpoint Endpoint() const { return m_tcp ? m_tcp->Endpoint() : m_udp->Endpoint(); }
  int Connections() const { return m_tcp ? m_tcp->connections.load() : 0; }
  // Connections the client closed.
  int Closes() const { return m_tcp ? m_tcp->closes.load() : 0; }
  sim::Simulator& Sim() { return m_simulator; }

  driver_test::Recorder<Bytes> requests;

 private:
  MbapScriptCodec m_codec;
  sim::Simulator m_simulator{m_codec};
  std::unique_ptr<sim::TcpServer> m_tcp;
  std::unique_ptr<sim::UdpServer> m_udp;
};

}  // namespace nx::modbus::test
