#include "drivers/kit/transport/listening_socket.h"

#include <mutex>
#include <utility>

namespace nx::kit {

DWORD JoinBound(const net::Deadline& deadline) {
  const net::Timeout left = deadline.Remaining();
  return left < net::Timeout::zero() ? INFINITE : static_cast<DWORD>(left.count());
}

bool ListeningSocket::Start(const ListenSettings& settings, Serve serve) {
  m_stop.Reset();
  if (!m_stop.IsValid()) return false;
  m_settings = settings;
  net::Socket socket;
  std::uint16_t port = 0;
  const int error = Open(socket, port);
  if (error != 0 && settings.bindRetry < net::Timeout::zero()) return false;
  {
    std::lock_guard lock(m_lock);
    m_socket = std::move(socket);
    m_port = port;
  }
  if (!m_thread.Start([this, serve = std::move(serve)] { Run(serve); })) {
    std::lock_guard lock(m_lock);
    m_socket.Close();
    return false;
  }
  return error == 0;
}

bool ListeningSocket::Stop(const net::Deadline& deadline) {
  m_stop.Set();
  if (!m_thread.Join(JoinBound(deadline))) return false;
  std::lock_guard lock(m_lock);
  m_socket.Close();
  return true;
}

bool ListeningSocket::IsListening() {
  std::lock_guard lock(m_lock);
  return m_socket.IsOpen();
}

std::uint16_t ListeningSocket::Port() {
  std::lock_guard lock(m_lock);
  return m_port;
}

int ListeningSocket::SendTo(const net::Endpoint& to, std::span<const std::uint8_t> datagram) {
  std::lock_guard lock(m_lock);
  std::size_t sent = 0;
  return m_socket.SendTo(to, datagram.data(), datagram.size(), sent);
}

int ListeningSocket::Open(net::Socket& out, std::uint16_t& port) {
  const bool tcp = m_protocol == net::Protocol::Tcp;
  net::Socket socket;
  int error = net::Socket::Create(m_protocol, socket);
  // A listener that restarts must get its port back while old connections linger.
  if (error == 0 && tcp) socket.SetOption(net::SocketOption::ReuseAddress, 1);
  if (error == 0 && !tcp && m_settings.broadcast) error = socket.SetOption(net::SocketOption::Broadcast, 1);
  if (error == 0 && !tcp && m_settings.reuseAddress) error = socket.SetOption(net::SocketOption::ReuseAddress, 1);
  if (error == 0) error = socket.Bind(m_settings.local);
  if (error == 0 && tcp) error = socket.Listen(m_settings.backlog);
  net::Endpoint bound;
  if (error == 0) error = socket.LocalEndpoint(bound);
  if (error != 0) {
    if (!m_reported.exchange(true) && m_settings.onBindFailed) m_settings.onBindFailed(error);
    return error;
  }
  m_reported = false;
  port = bound.port;
  out = std::move(socket);
  return 0;
}

void ListeningSocket::Run(const Serve& serve) {
  while (!m_socket.IsOpen()) {
    int error = 0;
    if (net::WaitReady(m_stop.Fd(), net::Direction::Read, m_settings.bindRetry, nullptr, error) !=
        net::PollResult::TimedOut) {
      return;  // stopped
    }
    net::Socket socket;
    std::uint16_t port = 0;
    if (Open(socket, port) != 0) continue;
    std::lock_guard lock(m_lock);
    m_socket = std::move(socket);
    m_port = port;
  }
  serve(m_socket);
}

}  // namespace nx::kit
