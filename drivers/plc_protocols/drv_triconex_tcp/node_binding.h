// Where a node's datagrams go: the adapter of each network its channel bound and the CM address
// the node is registered for on it. Refresh follows the channel's adapters and the device's CM
// addresses, registering again where either changed; the node has no secondary without
// redundancy. Channel thread only.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/plc_protocols/drv_triconex_tcp/network_adapter.h"

namespace nx::triconex {

class NodeBinding {
 public:
  explicit NodeBinding(TriconexNode& node) : m_node(node) {}
  ~NodeBinding();
  NodeBinding(const NodeBinding&) = delete;
  NodeBinding& operator=(const NodeBinding&) = delete;

  // `secondary` null without redundancy.
  void Refresh(NetworkAdapter* primary, std::uint32_t primaryCm, NetworkAdapter* secondary, std::uint32_t secondaryCm);
  bool Has(Network network) const { return End(network).adapter != nullptr; }
  bool Send(Network network, std::span<const std::uint8_t> datagram) const;
  // Forgets both networks (their adapters are going).
  void Release();

 private:
  struct NetworkEnd {
    NetworkAdapter* adapter = nullptr;
    std::uint32_t cm = 0;
  };
  const NetworkEnd& End(Network network) const { return network == Network::Primary ? m_primary : m_secondary; }
  void Follow(NetworkEnd& end, Network network, NetworkAdapter* adapter, std::uint32_t cm);

  TriconexNode& m_node;
  NetworkEnd m_primary;
  NetworkEnd m_secondary;
};

}  // namespace nx::triconex
