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

SlaveServer::SlaveServer(Handler handler) : handler_(std::move(handler)) {}

SlaveServer::~SlaveServer() { Stop(); }

bool SlaveServer::Start(net::Protocol protocol, std::uint16_t port) {
  Stop();
  stop_.Reset();
  net::Socket socket;
  if (!stop_.IsValid() || net::Socket::Create(protocol, socket) != 0) return false;
  socket.SetOption(net::SocketOption::ReuseAddress, 1);
  if (socket.Bind({net::kAnyAddress, port}) != 0) return false;
  if (protocol == net::Protocol::Tcp && socket.Listen(kBacklog) != 0) return false;
  net::Endpoint local;
  if (socket.LocalEndpoint(local) != 0) return false;
  port_ = local.port;
  listener_ = std::move(socket);
  const bool started =
      protocol == net::Protocol::Tcp ? server_.Start([this] { AcceptLoop(); }) : server_.Start([this] { UdpLoop(); });
  if (!started) listener_.Close();
  return started;
}

void SlaveServer::Stop() {
  if (!server_.Owned()) return;
  stop_.Set();
  // Every wait of the server's threads ends on the stop event or on their socket's shutdown.
  server_.Join(INFINITE);
  listener_.Close();
  std::list<std::unique_ptr<Connection>> connections;
  {
    std::lock_guard lock(table_);
    connections.swap(connections_);
  }
  for (auto& connection : connections) connection->thread.Join(INFINITE);
  slots_.fill(nullptr);
}

std::size_t SlaveServer::LiveConnections() {
  std::lock_guard lock(table_);
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](Connection* c) { return c; }));
}

void SlaveServer::AcceptLoop() {
  for (;;) {
    net::Socket socket;
    net::Endpoint peer;
    if (listener_.Accept(socket, &peer, net::kNoTimeLimit, &stop_) != 0) return;
    Admit(std::move(socket), peer.address);
  }
}

void SlaveServer::Admit(net::Socket socket, std::uint32_t peer) {
  std::lock_guard lock(table_);
  ReapFinished();
  const std::size_t slot = ChooseSlot();
  if (Connection* replaced = slots_[slot]) replaced->socket.Shutdown(net::ShutdownHow::Receive);
  auto connection = std::make_unique<Connection>();
  connection->socket = std::move(socket);
  connection->peer = peer;
  connection->sequence = ++accepted_;
  Connection& started = *connection;
  slots_[slot] = &started;
  connections_.push_back(std::move(connection));
  // Without a thread the connection is not served: it closes at once.
  if (!started.thread.Start([this, &started] { Serve(started); })) {
    slots_[slot] = nullptr;
    connections_.pop_back();
  }
}

// A free entry, or when all are taken the one accepted earliest.
std::size_t SlaveServer::ChooseSlot() {
  const auto freeSlot = std::find(slots_.begin(), slots_.end(), nullptr);
  if (freeSlot != slots_.end()) return static_cast<std::size_t>(freeSlot - slots_.begin());
  const auto oldest = std::min_element(slots_.begin(), slots_.end(),
                                       [](Connection* a, Connection* b) { return a->sequence < b->sequence; });
  return static_cast<std::size_t>(oldest - slots_.begin());
}

void SlaveServer::ReapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if ((*it)->finished) {
      (*it)->thread.Join(INFINITE);
      it = connections_.erase(it);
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
    const Answer answer = handler_(pdu, connection.peer, header.unit, reply);
    const std::size_t length = WrapReply(header, std::span(reply).first(answer.length), adu);
    std::size_t sent = 0;
    if (length > 0 && connection.socket.SendAll(adu.data(), length, sent, kSendLimit, &stop_) != 0) break;
    if (answer.closeConnection) break;
  }
  EndConnection(connection);
}

void SlaveServer::EndConnection(Connection& connection) {
  std::lock_guard lock(table_);
  // The entry may already belong to the connection that replaced this one.
  const auto slot = std::find(slots_.begin(), slots_.end(), &connection);
  if (slot != slots_.end()) *slot = nullptr;
  connection.socket.Close();
  connection.finished = true;
}

bool SlaveServer::ReadExactly(net::Socket& socket, std::span<std::uint8_t> buffer) {
  std::size_t have = 0;
  while (have < buffer.size()) {
    std::size_t received = 0;
    if (socket.Receive(buffer.data() + have, buffer.size() - have, received, net::kNoTimeLimit, &stop_) != 0 ||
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
  while (!stop_.IsSet()) {
    std::size_t received = 0;
    net::Endpoint peer;
    const int error =
        listener_.ReceiveFrom(datagram.data(), datagram.size(), received, peer, net::kNoTimeLimit, &stop_);
    if (error != 0) continue;  // the loop ends when the stop event woke the receive
    MbapRequestHeader header;
    if (!ReadRequestHeader(std::span(datagram).first(received), header) || header.EndsStream() ||
        header.protocol != 0 || header.PduLength() > received - modbus::kMbapHeaderLength) {
      continue;
    }
    const auto pdu = std::span(datagram).subspan(modbus::kMbapHeaderLength, header.PduLength());
    const Answer answer = handler_(pdu, peer.address, header.unit, reply);
    const std::size_t length = WrapReply(header, std::span(reply).first(answer.length), adu);
    std::size_t sent = 0;
    if (length > 0) listener_.SendTo(peer, adu.data(), length, sent);
  }
}

}  // namespace nx::modbus_slave
