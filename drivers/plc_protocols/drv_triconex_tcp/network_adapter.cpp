#include "drivers/plc_protocols/drv_triconex_tcp/network_adapter.h"

#include <algorithm>
#include <mutex>

#include "drivers/kit/text/device_id.h"
#include "platform/text/format.h"

namespace nx::triconex {

namespace {

kit::DatagramNodeSettings SocketSettings(std::uint32_t local, std::uint16_t port) {
  kit::DatagramNodeSettings settings;
  settings.local = {local, port};
  settings.maxDatagram = 2048;
  return settings;
}

}  // namespace

NetworkAdapter::NetworkAdapter(kit::EventLoop& loop, std::u16string name, std::uint32_t localAddress,
                               LogBindFailure log, std::uint16_t port)
    : m_loop(loop),
      m_name(std::move(name)),
      m_local(localAddress),
      m_port(port),
      m_log(std::move(log)),
      m_node(loop, SocketSettings(localAddress, port)) {}

NetworkAdapter::~NetworkAdapter() {
  m_loop.RunAndWait([this] {
    for (const auto& route : m_routes) m_node.SetReceiver(route.first, nullptr);
  });
  m_node.Close();
}

bool NetworkAdapter::Open() {
  bool open = false;
  m_loop.RunAndWait([&] {
    if (m_node.IsOpen()) {
      open = true;
      return;
    }
    open = m_node.Open() == 0;
    if (open) {
      m_reportBindFailure = true;
    } else if (m_reportBindFailure) {
      m_reportBindFailure = false;
      if (m_log) {
        m_log(text::Format(u"IP: %s, Port: %d", kit::FormatIpv4(m_local).c_str(), static_cast<int>(m_port)));
      }
    }
  });
  return open;
}

bool NetworkAdapter::IsOpen() const { return m_node.IsOpen(); }

bool NetworkAdapter::Register(TriconexNode& node, Network network, std::uint32_t cm) {
  CmRoute* added = nullptr;
  {
    std::lock_guard hold(m_lock);
    std::unique_ptr<CmRoute>& route = m_routes[cm];
    if (!route) {
      route = std::make_unique<CmRoute>(*this);
      added = route.get();
    }
    route->nodes.emplace_back(&node, network);
  }
  if (added != nullptr) m_loop.RunAndWait([&] { m_node.SetReceiver(cm, added); });
  return true;
}

void NetworkAdapter::Unregister(TriconexNode& node, Network network, std::uint32_t cm) {
  std::unique_ptr<CmRoute> emptied;
  {
    std::lock_guard hold(m_lock);
    const auto found = m_routes.find(cm);
    if (found == m_routes.end()) return;
    auto& nodes = found->second->nodes;
    const auto entry = std::ranges::find(nodes, std::pair{&node, network});
    if (entry != nodes.end()) nodes.erase(entry);
    if (nodes.empty()) {
      emptied = std::move(found->second);
      m_routes.erase(found);
    }
  }
  if (emptied) m_loop.RunAndWait([&] { m_node.SetReceiver(cm, nullptr); });
}

bool NetworkAdapter::SendTo(std::uint32_t cm, std::span<const std::uint8_t> datagram) {
  if (datagram.empty() || datagram.size() > 2048) return false;
  int error = -1;
  m_loop.RunAndWait([&] {
    if (m_node.IsOpen()) error = m_node.SendTo({cm, kCmPort}, datagram);
  });
  return error == 0;
}

void NetworkAdapter::CmRoute::OnDatagram(const net::Endpoint& from, std::span<const std::uint8_t> datagram) {
  if (from.port != kCmPort) return;
  std::lock_guard hold(m_adapter.m_lock);
  for (const auto& [node, network] : nodes) node->OnDatagram(datagram, network);
}

}  // namespace nx::triconex
