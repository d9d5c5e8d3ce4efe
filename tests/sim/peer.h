// A simulated device in one object: its codec, its simulator (with a fault plan) and the
// server it runs on, for tests that need nothing in between.
//
//   sim::TcpPeer device(std::make_unique<sim::EchoCodec>());
//   sim::UdpPeer quiet(std::make_unique<sim::SilentCodec>(), {}, 0x7F000002);
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "tests/sim/sockets.h"

namespace nx::sim {

template <class Server>
class Peer {
 public:
  // `serverArguments` follow the simulator in the server's constructor (address, port, ...).
  template <class... ServerArguments>
  explicit Peer(std::unique_ptr<Codec> codec, FaultPlan plan = {}, ServerArguments&&... serverArguments)
      : m_codec(std::move(codec)),
        m_simulator(*m_codec),
        m_server(Planned(m_simulator, std::move(plan)), std::forward<ServerArguments>(serverArguments)...) {}

  Simulator& Sim() { return m_simulator; }
  Server& Transport() { return m_server; }
  std::uint16_t Port() const { return m_server.Port(); }
  net::Endpoint Endpoint() const { return m_server.Endpoint(); }
  // The requests that came, one each (for a codec that takes what arrived as a request: the
  // chunks as they were read).
  std::vector<Bytes> Received() const { return m_simulator.Record().BytesOf(Direction::ToDevice); }
  Bytes AllReceived() const {
    Bytes all;
    for (const Bytes& request : Received()) all.insert(all.end(), request.begin(), request.end());
    return all;
  }
  bool WaitForRequests(std::size_t count) const {
    return m_simulator.Record().WaitForCount(Direction::ToDevice, count);
  }

 private:
  static Simulator& Planned(Simulator& simulator, FaultPlan plan) {
    simulator.SetPlan(std::move(plan));
    return simulator;
  }

  std::unique_ptr<Codec> m_codec;
  Simulator m_simulator;
  Server m_server;
};

using TcpPeer = Peer<TcpServer>;
using UdpPeer = Peer<UdpServer>;

}  // namespace nx::sim
