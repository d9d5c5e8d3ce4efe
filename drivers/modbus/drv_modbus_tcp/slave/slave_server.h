// The driver's Modbus server: listens on one port over TCP or UDP on every local address and
// hands each request PDU to a handler. TCP: an accept thread and one thread per connection, at
// most 32 connections; the 33rd replaces the connection accepted earliest. UDP: one thread
// answers every datagram to its sender.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <span>

#include "drivers/modbus/drv_modbus_tcp/slave/request_handler.h"
#include "platform/net/socket.h"
#include "platform/sync/owned_thread.h"

namespace nx::modbus_slave {

inline constexpr std::size_t kMaxConnections = 32;

class SlaveServer {
 public:
  // Answers one request PDU (see HandleRequest); peer in host byte order. Called on the
  // server's threads, several at a time.
  using Handler = std::function<Answer(std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit,
                                       modbus::ReplyPdu& reply)>;

  explicit SlaveServer(Handler handler);
  ~SlaveServer();
  SlaveServer(const SlaveServer&) = delete;
  SlaveServer& operator=(const SlaveServer&) = delete;

  // True when listening (a server already listening is stopped first). Port 0 takes any free
  // port; Port() tells which.
  bool Start(net::Protocol protocol, std::uint16_t port);
  // Stops listening, ends every connection and joins every thread.
  void Stop();

  bool IsListening() const { return m_server.Owned(); }
  std::uint16_t Port() const { return m_port; }
  // TCP connections being served now.
  std::size_t LiveConnections();

 private:
  struct Connection {
    net::Socket socket;
    std::uint32_t peer = 0;
    std::uint64_t sequence = 0;  // order of acceptance
    nx::sync::OwnedThread thread;
    bool finished = false;
  };

  void AcceptLoop();
  void Admit(net::Socket socket, std::uint32_t peer);
  std::size_t ChooseSlot();
  void Serve(Connection& connection);
  void EndConnection(Connection& connection);
  void ReapFinished();
  void UdpLoop();
  // Reads exactly `buffer.size()` bytes; false when the peer closes, the read fails or the
  // server stops.
  bool ReadExactly(net::Socket& socket, std::span<std::uint8_t> buffer);
  bool SkipBytes(net::Socket& socket, std::size_t count);

  const Handler m_handler;
  net::Socket m_listener;
  net::WakeEvent m_stop;
  nx::sync::OwnedThread m_server;
  std::uint16_t m_port = 0;

  std::mutex m_table;  // guards what follows
  std::array<Connection*, kMaxConnections> m_slots{};
  std::list<std::unique_ptr<Connection>> m_connections;  // every connection thread not yet joined
  std::uint64_t m_accepted = 0;
};

}  // namespace nx::modbus_slave
