#include "drivers/kit/transport/datagram_client.h"

#include <algorithm>
#include <span>

#include "platform/net/socket_errors.h"

namespace nx::kit {

LinkRules DatagramRules() {
  LinkRules rules;
  rules.drainBeforeSend = true;
  return rules;
}

DatagramClient::DatagramClient(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
                               const LinkRules& rules)
    // One byte more than a reply may take, so that an oversized datagram shows.
    : Link(loop, owner, framer, matcher, rules, net::Protocol::Udp), m_datagram(rules.receiveCapacity + 1) {}

DatagramClient::~DatagramClient() { Shut(); }

void DatagramClient::OnOpened() {
  // A datagram socket's connect only sets its peer.
  if (const int error = m_socket.Connect(m_peer.remote, net::Timeout::zero(), nullptr); error != 0) {
    FailConnect(error, true);
    return;
  }
  m_connected.store(true);
  LinkUp();
}

bool DatagramClient::OpenForPeriodic() {
  if (!Open()) return false;
  if (m_socket.Connect(m_peer.remote, net::Timeout::zero(), nullptr) != 0) {
    CloseSocket();
    return false;
  }
  m_connected.store(true);
  return true;
}

void DatagramClient::SendNow() {
  if (m_rules.drainBeforeSend) DrainSocket();
  if (!Sent(Outgoing())) {
    Fail(LinkFailure::SendFailed, true);
    return;
  }
  if (EndedWithoutReply()) return;
  ArmReplyTimer();
}

void DatagramClient::OnReady(bool readable, bool) {
  while (readable && m_socket.IsOpen()) {
    std::size_t received = 0;
    const int error = m_socket.Receive(m_datagram.data(), m_datagram.size(), received, net::ReceiveMode::NoWait);
    if (error == WSAEWOULDBLOCK) return;
    if (error == WSAEMSGSIZE)
      received = m_datagram.size();  // oversized: judged as it is, and found bad
    else if (error != 0) {
      // A refused datagram (the device's port is closed) or a failed socket.
      Fail(LinkFailure::Closed, true);
      return;
    }
    const std::span<const std::uint8_t> datagram(m_datagram.data(), received);
    m_owner.OnRxFrame(datagram);
    // Datagrams between requests are stale; the next request drains them in any case.
    if (Outstanding() && !m_delaying) TakeDatagram(datagram);
  }
}

}  // namespace nx::kit
