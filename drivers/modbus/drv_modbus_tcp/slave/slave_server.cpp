#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"

#include <algorithm>

#include "drivers/modbus/drv_modbus_tcp/slave/mbap_request.h"
#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus_slave {
namespace {

constexpr int kBacklog = 32;
constexpr std::size_t kSkipPiece = 64;
constexpr std::size_t kMaxDatagram = 512;
// A reply that cannot go out within this time is abandoned with its connection.
constexpr net::Timeout kSendLimit{5000};

}  // namespace

SlaveServer::SlaveServer(Handler handler) : m_handler(std::move(handler)) {}

SlaveServer::~SlaveServer() { Stop(); }

bool SlaveServer::Start(net::Protocol protocol, std::uint16_t port) {
  Stop();
  m_stop.Reset();
  net::Socket socket;
  if (!m_stop.IsValid() || net::Socket::Create(protocol, socket) != 0) return false;
  socket.SetOption(net::SocketOption::ReuseAddress, 1);
  if (socket.Bind({net::kAnyAddress, port}) != 0) return false;
  if (protocol == net::Protocol::Tcp && socket.Listen(kBacklog) != 0) return false;
  net::Endpoint local;
  if (socket.LocalEndpoint(local) != 0) return false;
  m_port = local.port;
  m_listener = std::move(socket);
  const bool started =
      protocol == net::Protocol::Tcp ? m_server.Start([this] { AcceptLoop(); }) : m_server.Start([this] { UdpLoop(); });
  if (!started) m_listener.Close();
  return started;
}

void SlaveServer::Stop() {
  if (!m_server.Owned()) return;
  m_stop.Set();
  // Every wait of the server's threads ends on the stop event or on their socket's shutdown.
  m_server.Join(INFINITE);
  m_listener.Close();
  std::list<std::unique_ptr<Connection>> connections;
  {
    std::lock_guard lock(m_table);
    connections.swap(m_connections);
  }
  for (auto& connection : connections) connection->thread.Join(INFINITE);
  m_slots.fill(nullptr);
}

std::size_t SlaveServer::LiveConnections() {
  std::lock_guard lock(m_table);
  return static_cast<std::size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](Connection* c) { return c; }));
}

void SlaveServer::AcceptLoop() {
  for (;;) {
    net::Socket socket;
    net::Endpoint peer;
    if (m_listener.Accept(socket, &peer, net::kNoTimeLimit, &m_stop) != 0) return;
    Admit(std::move(socket), peer.address);
  }
}

void SlaveServer::Admit(net::Socket socket, std::uint32_t peer) {
  std::lock_guard lock(m_table);
  ReapFinished();
  const std::size_t slot = ChooseSlot();
  if (Connection* replaced = m_slots[slot]) replaced->socket.Shutdown(net::ShutdownHow::Receive);
  auto connection = std::make_unique<Connection>();
  connection->socket = std::move(socket);
  connection->peer = peer;
  connection->sequence = ++m_accepted;
  Connection& started = *connection;
  m_slots[slot] = &started;
  m_connections.push_back(std::move(connection));
  // Without a thread the connection is not served: it closes at once.
  if (!started.thread.Start([this, &started] { Serve(started); })) {
    m_slots[slot] = nullptr;
    m_connections.pop_back();
  }
}

// A free entry, or when all are taken the one accepted earliest.
std::size_t SlaveServer::ChooseSlot() {
  const auto freeSlot = std::find(m_slots.begin(), m_slots.end(), nullptr);
  if (freeSlot != m_slots.end()) return static_cast<std::size_t>(freeSlot - m_slots.begin());
  const auto oldest = std::min_element(m_slots.begin(), m_slots.end(),
                                       [](Connection* a, Connection* b) { return a->sequence < b->sequence; });
  return static_cast<std::size_t>(oldest - m_slots.begin());
}

void SlaveServer::ReapFinished() {
  for (auto it = m_connections.begin(); it != m_connections.end();) {
    if ((*it)->finished) {
      (*it)->thread.Join(INFINITE);
      it = m_connections.erase(it);
    } else {
      ++it;
    }
  }
}

void SlaveServer::Serve(Connection& connection) {
  std::array<std::uint8_t, modbus::kMbapHeaderLength> head{};
  std::array<std::uint8_t, kMaxRequestPdu> request{};
  modbus::ReplyPdu reply{};
  std::array<std::uint8_t, modbus::kMbapMaxAduLength> adu{};
  MbapRequestHeader header;
  while (ReadExactly(connection.socket, head)) {
    ReadRequestHeader(head, header);
    if (header.EndsStream()) break;
    if (!header.Served()) {
      if (!SkipBytes(connection.socket, header.PduLength())) break;
      continue;
    }
    const std::span<std::uint8_t> pdu(request.data(), header.PduLength());
    if (!ReadExactly(connection.socket, pdu)) break;
    const Answer answer = m_handler(pdu, connection.peer, header.unit, reply);
    const std::size_t length = WrapReply(header, std::span(reply).first(answer.length), adu);
    std::size_t sent = 0;
    if (length > 0 && connection.socket.SendAll(adu.data(), length, sent, kSendLimit, &m_stop) != 0) break;
    if (answer.closeConnection) break;
  }
  EndConnection(connection);
}

void SlaveServer::EndConnection(Connection& connection) {
  std::lock_guard lock(m_table);
  // The entry may already belong to the connection that replaced this one.
  const auto slot = std::find(m_slots.begin(), m_slots.end(), &connection);
  if (slot != m_slots.end()) *slot = nullptr;
  connection.socket.Close();
  connection.finished = true;
}

bool SlaveServer::ReadExactly(net::Socket& socket, std::span<std::uint8_t> buffer) {
  std::size_t have = 0;
  while (have < buffer.size()) {
    std::size_t received = 0;
    if (socket.Receive(buffer.data() + have, buffer.size() - have, received, net::kNoTimeLimit, &m_stop) != 0 ||
        received == 0) {
      return false;
    }
    have += received;
  }
  return true;
}

bool SlaveServer::SkipBytes(net::Socket& socket, std::size_t count) {
  std::array<std::uint8_t, kSkipPiece> piece{};
  while (count > 0) {
    const std::size_t size = std::min(count, piece.size());
    if (!ReadExactly(socket, std::span(piece).first(size))) return false;
    count -= size;
  }
  return true;
}

void SlaveServer::UdpLoop() {
  std::array<std::uint8_t, kMaxDatagram> datagram{};
  modbus::ReplyPdu reply{};
  std::array<std::uint8_t, modbus::kMbapMaxAduLength> adu{};
  while (!m_stop.IsSet()) {
    std::size_t received = 0;
    net::Endpoint peer;
    const int error =
        m_listener.ReceiveFrom(datagram.data(), datagram.size(), received, peer, net::kNoTimeLimit, &m_stop);
    if (error != 0) continue;  // the loop ends when the stop event woke the receive
    MbapRequestHeader header;
    if (!ReadRequestHeader(std::span(datagram).first(received), header) || header.EndsStream() ||
        header.protocol != 0 || header.PduLength() > received - modbus::kMbapHeaderLength) {
      continue;
    }
    const auto pdu = std::span(datagram).subspan(modbus::kMbapHeaderLength, header.PduLength());
    const Answer answer = m_handler(pdu, peer.address, header.unit, reply);
    const std::size_t length = WrapReply(header, std::span(reply).first(answer.length), adu);
    std::size_t sent = 0;
    if (length > 0) m_listener.SendTo(peer, adu.data(), length, sent);
  }
}

}  // namespace nx::modbus_slave
