/*
 * Runs the two sockets of a channel's node and feeds both into one device registry. Open binds the
 * unicast socket first and the broadcast one only after it; sending always uses the unicast
 * socket.
 */
#include "drivers/bacnet/drv_bacnet_ip/bacnet_node.h"

namespace nx::bacnet {

BacnetNode::BacnetNode(std::function<void(int error)> onBindFailed)
    : m_server(Router()), m_broadcasts(Router()), m_onBindFailed(std::move(onBindFailed)) {}

// The receiver captures `this`, so both servers must stop before the node goes.
kit::DatagramServer::Receiver BacnetNode::Router() {
  return [this](std::span<const std::uint8_t> datagram, const net::Endpoint& sender) {
    m_registry.Route(datagram, sender.address, sender.port);
  };
}

BacnetNode::~BacnetNode() { Close(); }

bool BacnetNode::Open(const NodeEndpoint& endpoint, std::optional<std::uint32_t> broadcast) {
  const NodeEndpoint current = m_registry.Endpoint();
  // Set before the bind, so the first datagrams are already routed by the new endpoint; the old
  // one is read first to notice a change.
  m_registry.SetEndpoint(endpoint);
  const bool same = current.ip == endpoint.ip && current.port == endpoint.port && broadcast == m_broadcastIp;
  // A listening socket is kept only if address, port and broadcast address are all unchanged.
  if (m_bound && m_server.IsListening() && same) return true;
  Close();
  kit::DatagramServerSettings settings;
  settings.listen.local = {endpoint.ip, endpoint.port};
  settings.listen.onBindFailed = m_onBindFailed;
  settings.listen.broadcast = true;
  settings.maxDatagram = kMaxDatagram;
  m_bound = m_server.Start(settings);
  m_broadcastIp = broadcast;
  if (m_bound && broadcast) {
    settings.listen.local = {*broadcast, endpoint.port};
    settings.listen.reuseAddress = true;
    // A failed broadcast bind is not reported and leaves the result true.
    settings.listen.onBindFailed = {};
    m_broadcasts.Start(settings);  // without it the node still works, deaf to broadcasts only
  }
  return m_bound;
}

void BacnetNode::Close() {
  m_broadcasts.Stop();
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
