// The driver's Modbus server: listens on one port over TCP or UDP on every local address and
// hands each request PDU to a handler. TCP runs on the kit's stream server: a thread per
// connection, at most 32 connections; the 33rd replaces the connection accepted earliest. UDP
// runs on the kit's datagram server: one thread answers every datagram to its sender.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "drivers/kit/transport/datagram_server.h"
#include "drivers/kit/transport/stream_server.h"
#include "drivers/modbus/drv_modbus_tcp/slave/request_handler.h"
#include "platform/net/socket.h"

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

  bool IsListening() const { return m_tcp.IsRunning() || m_udp.IsRunning(); }
  std::uint16_t Port() { return m_tcp.IsRunning() ? m_tcp.Port() : m_udp.Port(); }
  // TCP connections being served now.
  std::size_t LiveConnections() { return m_tcp.LiveConnections(); }

 private:
  void Serve(kit::StreamConnection& connection);
  void AnswerDatagram(std::span<const std::uint8_t> datagram, const net::Endpoint& sender);

  const Handler m_handler;
  kit::StreamServer m_tcp;
  kit::DatagramServer m_udp;
};

}  // namespace nx::modbus_slave
