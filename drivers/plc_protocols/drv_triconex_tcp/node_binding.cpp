/*
 * Moves the node's registration from one adapter or CM to another: Refresh puts each network
 * through Follow, and Release, which the destructor also runs, is a Refresh to no adapter at all.
 */
#include "drivers/plc_protocols/drv_triconex_tcp/node_binding.h"

namespace nx::triconex {

NodeBinding::~NodeBinding() { Release(); }

void NodeBinding::Follow(NetworkEnd& end, Network network, NetworkAdapter* adapter, std::uint32_t cm) {
  if (end.adapter == adapter && end.cm == cm) return;
  if (end.adapter != nullptr) end.adapter->Unregister(m_node, network, end.cm);
  end = {};
  if (adapter == nullptr || cm == 0) return;
  // A refused registration leaves the end empty, so Has and Send report no network and the next
  // Refresh tries again.
  if (adapter->Register(m_node, network, cm)) end = {adapter, cm};
}

void NodeBinding::Refresh(NetworkAdapter* primary, std::uint32_t primaryCm, NetworkAdapter* secondary,
                          std::uint32_t secondaryCm) {
  Follow(m_primary, Network::Primary, primary, primaryCm);
  Follow(m_secondary, Network::Secondary, secondary, secondaryCm);
}

bool NodeBinding::Send(Network network, std::span<const std::uint8_t> datagram) const {
  const NetworkEnd& end = End(network);
  return end.adapter != nullptr && end.adapter->SendTo(end.cm, datagram);
}

void NodeBinding::Release() { Refresh(nullptr, 0, nullptr, 0); }

}  // namespace nx::triconex
