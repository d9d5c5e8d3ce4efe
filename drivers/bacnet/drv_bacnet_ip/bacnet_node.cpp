#include "drivers/bacnet/drv_bacnet_ip/bacnet_node.h"

namespace nx::bacnet {

BacnetNode::BacnetNode(std::function<void(int error)> onBindFailed)
    : m_server([this](std::span<const std::uint8_t> datagram, const net::Endpoint& sender) {
        m_registry.Route(datagram, sender.address, sender.port);
      }),
      m_onBindFailed(std::move(onBindFailed)) {}

BacnetNode::~BacnetNode() { Close(); }

bool BacnetNode::Open(const NodeEndpoint& endpoint) {
  const NodeEndpoint current = m_registry.Endpoint();
  m_registry.SetEndpoint(endpoint);
  if (m_bound && m_server.IsListening() && current.ip == endpoint.ip && current.port == endpoint.port) return true;
  kit::DatagramServerSettings settings;
  settings.listen.local = {endpoint.ip, endpoint.port};
  settings.listen.onBindFailed = m_onBindFailed;
  settings.maxDatagram = kMaxDatagram;
  m_bound = m_server.Start(settings);
  return m_bound;
}

void BacnetNode::Close() {
  m_server.Stop();
  m_bound = false;
}

bool BacnetNode::SendTo(std::span<const std::uint8_t> frame, std::uint32_t ip, std::uint16_t port) {
  if (!m_bound || frame.empty() || frame.size() > kMaxDatagram) return false;
  return m_server.SendTo({ip, port}, frame) == 0;
}

BipAddress BacnetNode::LocalAddress() {
  const NodeEndpoint endpoint = m_registry.Endpoint();
  return MakeBipAddress(endpoint.ip, endpoint.port);
}

}  // namespace nx::bacnet
