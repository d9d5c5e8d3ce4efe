#include "drivers/ge/tests/sim/ge/egd_peer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstring>

namespace nx::sim {

namespace {

void PutLe(Bytes& out, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes EgdPacket(const EgdPacketFields& fields, const Bytes& data) {
  Bytes packet{fields.type, fields.version};
  PutLe(packet, fields.requestId, 2);
  for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<std::uint8_t>(fields.producer >> shift));
  PutLe(packet, fields.exchange, 4);
  PutLe(packet, 0, 4);  // the time stamp: seconds
  PutLe(packet, 0, 4);  // and nanoseconds
  PutLe(packet, fields.status, 2);
  packet.resize(32, 0);
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

EgdPeer::EgdPeer(std::uint32_t address, std::uint16_t port) {
  if (net::Socket::Create(net::Protocol::Udp, m_socket) != 0) return;
  if (port != 0 && m_socket.SetOption(net::SocketOption::ReuseAddress, 1) != 0) return;
  m_bound = m_socket.Bind({address, port}) == 0;
}

bool EgdPeer::Send(const net::Endpoint& to, const Bytes& datagram) {
  std::size_t sent = 0;
  return m_socket.SendTo(to, datagram.data(), datagram.size(), sent) == 0 && sent == datagram.size();
}

std::optional<ReceivedDatagram> EgdPeer::Receive(net::Timeout timeout) {
  Bytes buffer(4096);
  std::size_t received = 0;
  net::Endpoint from;
  if (m_socket.ReceiveFrom(buffer.data(), buffer.size(), received, from, timeout, nullptr) != 0) return std::nullopt;
  buffer.resize(received);
  return ReceivedDatagram{std::move(buffer), std::chrono::steady_clock::now()};
}

void EgdPeer::KeepTimeToLive() {
  const int on = 1;
  setsockopt(m_socket.Fd(), IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
}

std::optional<int> EgdPeer::ReceiveTimeToLive(std::chrono::milliseconds timeout) {
  pollfd ready{m_socket.Fd(), POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  std::uint8_t data[4096];
  iovec part{data, sizeof data};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  if (recvmsg(m_socket.Fd(), &message, 0) < 0) return std::nullopt;
  for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item)) {
    if (item->cmsg_level != IPPROTO_IP || item->cmsg_type != IP_TTL) continue;
    int ttl = 0;
    std::memcpy(&ttl, CMSG_DATA(item), sizeof ttl);
    return ttl;
  }
  return std::nullopt;
}

}  // namespace nx::sim
