/*
 * Opens one UDP socket on the loop, drains it whenever it is readable and passes each datagram on
 * by its sender's address; NodeClient is the link that takes one device's share of them. Opening
 * and closing are run on the loop's thread, where the receiving happens too, so the socket, the
 * receiver map and the one receive buffer go without a lock. A NodeClient enters itself in the
 * node's map when it opens, sends through the node's socket and takes its entry out when its
 * transport closes, so the node has to be open before its clients and outlive them.
 */
#include "drivers/kit/transport/datagram_node.h"

#include <arpa/inet.h>

#include <algorithm>

#include "platform/net/interfaces.h"
#include "platform/net/socket_errors.h"

namespace nx::kit {

DatagramNode::DatagramNode(EventLoop& loop, const DatagramNodeSettings& settings)
    // One byte more than a datagram may take, so that an oversized one shows.
    : m_loop(loop), m_settings(settings), m_datagram(settings.maxDatagram + 1) {}

DatagramNode::~DatagramNode() { Close(); }

int DatagramNode::Open() {
  int result = 0;
  m_loop.RunAndWait([&] { result = OpenNow(); });
  return result;
}

void DatagramNode::Close() {
  m_loop.RunAndWait([this] { CloseNow(); });
}

int DatagramNode::OpenNow() {
  // Opening again starts from a closed socket, so a failure further down leaves the node closed
  // rather than on its old socket.
  CloseNow();
  net::Socket created;
  int error = net::Socket::Create(net::Protocol::Udp, created);
  if (error == 0) error = created.SetNonBlocking(true);
  // The option counts at bind time, so it has to be set before Bind; with port 0 the system picks
  // a free port and nothing is shared.
  if (error == 0 && m_settings.local.port != 0) error = created.SetOption(net::SocketOption::ReuseAddress, 1);
  if (error == 0 && m_settings.broadcast) error = created.SetOption(net::SocketOption::Broadcast, 1);
  if (error == 0) error = created.Bind(m_settings.local);
  // Read back after Bind, because with port 0 only the system knows the port, and IsOwn compares
  // against it.
  if (error == 0) error = created.LocalEndpoint(m_local);
  if (error == 0 && (m_settings.multicastGroup != 0 || m_settings.multicastSend)) {
    if (m_settings.multicastGroup != 0)
      error = created.JoinGroup(m_settings.multicastGroup, m_settings.interfaceAddress);
    if (error == 0 && m_settings.interfaceAddress != net::kAnyAddress) {
      error = created.SetMulticastInterface(m_settings.interfaceAddress);
    }
    if (error == 0) error = created.SetOption(net::SocketOption::MulticastTtl, m_settings.multicastTtl);
    if (error == 0) error = created.SetOption(net::SocketOption::MulticastLoop, m_settings.multicastLoop ? 1 : 0);
  }
  if (error != 0) return error;
  // The socket becomes the node's only once the loop watches it, so m_socket is never open without
  // a watch. Watch reports errno values, the steps above Winsock ones, hence the conversion.
  const int watched = m_loop.Watch(created.Fd(), *this, true, false);
  if (watched != 0) return net::WsaErrorFromErrno(watched);
  m_socket = std::move(created);
  // What a datagram of this node's own comes from: its port on one of the host's addresses.
  m_ownAddresses.clear();
  // The interface list is in network byte order, the senders' addresses in host order.
  for (const net::IPv4Interface& interface : net::ListIPv4Interfaces())
    m_ownAddresses.push_back(ntohl(interface.address));
  return 0;
}

void DatagramNode::CloseNow() {
  if (!m_socket.IsOpen()) return;
  // Unwatch needs the descriptor, and once closed its number may be given to another socket.
  m_loop.Unwatch(m_socket.Fd(), *this);
  m_socket.Close();
}

void DatagramNode::SetReceiver(std::uint32_t address, DatagramReceiver* receiver) {
  if (receiver == nullptr) {
    m_receivers.erase(address);
  } else {
    m_receivers[address] = receiver;
  }
}

int DatagramNode::SendTo(const net::Endpoint& to, std::span<const std::uint8_t> datagram) {
  std::size_t sent = 0;
  const int error = m_socket.SendTo(to, datagram.data(), datagram.size(), sent);
  return error == 0 && sent != datagram.size() ? WSAEMSGSIZE : error;
}

int DatagramNode::Join(std::uint32_t group, std::uint32_t interfaceAddress) {
  return m_socket.JoinGroup(group, interfaceAddress);
}

int DatagramNode::Leave(std::uint32_t group, std::uint32_t interfaceAddress) {
  return m_socket.LeaveGroup(group, interfaceAddress);
}

bool DatagramNode::IsOwn(const net::Endpoint& from) const {
  return from.port == m_local.port &&
         (from.address == m_local.address ||
          std::find(m_ownAddresses.begin(), m_ownAddresses.end(), from.address) != m_ownAddresses.end());
}

void DatagramNode::OnReady(bool readable, bool) {
  // Reads until the socket would block; IsOpen is asked each time because a receiver may close the
  // node from within OnDatagram.
  while (readable && m_socket.IsOpen()) {
    std::size_t received = 0;
    net::Endpoint from;
    const int error = m_socket.ReceiveFrom(m_datagram.data(), m_datagram.size(), received, from);
    if (error == WSAEWOULDBLOCK) return;
    // An oversized datagram is dropped whole; an error (a port unreachable that a send earlier
    // brought back) ends nothing on a socket several devices share.
    if (error != 0 || received > m_settings.maxDatagram) continue;
    if (IsOwn(from)) {
      ++m_ownDropped;
      continue;
    }
    // Looked up anew for each datagram, so a receiver removed while an earlier one was handled is
    // not called.
    const auto routed = m_receivers.find(from.address);
    DatagramReceiver* receiver = routed != m_receivers.end() ? routed->second : m_default;
    if (receiver != nullptr) receiver->OnDatagram(from, {m_datagram.data(), received});
  }
}

NodeClient::NodeClient(EventLoop& loop, DatagramNode& node, std::uint32_t deviceAddress, LinkOwner& owner,
                       const Framer& framer, Matcher& matcher, const LinkRules& rules)
    : Link(loop, owner, framer, matcher, rules, net::Protocol::Udp), m_node(node), m_device(deviceAddress) {}

NodeClient::~NodeClient() { Shut(); }

bool NodeClient::Open() {
  if (!m_node.IsOpen()) {
    Fail(LinkFailure::BindFailed, false);
    return false;
  }
  m_node.SetReceiver(m_device, this);
  m_registered = true;
  m_connected.store(true);
  return true;
}

void NodeClient::OnOpened() { LinkUp(); }

void NodeClient::CloseTransport() {
  m_node.SetReceiver(m_device, nullptr);
  m_registered = false;
}

void NodeClient::SendNow() {
  if (!Sent(Outgoing())) {
    Fail(LinkFailure::SendFailed, false);
    return;
  }
  // The reply timer is armed only after a send that succeeded, and not for a request that ends
  // without a reply.
  if (EndedWithoutReply()) return;
  ArmReplyTimer();
}

bool NodeClient::SendFrame(std::span<const std::uint8_t> frame) { return m_node.SendTo(m_peer.remote, frame) == 0; }

void NodeClient::OnDatagram(const net::Endpoint&, std::span<const std::uint8_t> datagram) {
  // The owner has been shown the datagram by now, even when it is not judged as a reply.
  m_owner.OnRxFrame(datagram);
  // Datagrams between requests are stale.
  if (Outstanding() && !m_delaying) TakeDatagram(datagram);
}

}  // namespace nx::kit
