/*
 * Receives datagrams on the listening socket's thread and calls the receiver set for the sender's
 * address, or the default one. Start hands ReceiveLoop to the socket, and the loop passes each
 * datagram to Deliver until the socket is stopping. Receivers may be set and removed from other
 * threads meanwhile: the lock guards the map, and m_delivering tells RemoveReceiver whether it has
 * a call to wait for.
 */
#include "drivers/kit/transport/datagram_server.h"

#include <mutex>
#include <vector>

#include "platform/net/socket_errors.h"

namespace nx::kit {

DatagramServer::DatagramServer(Receiver otherSenders)
    : m_otherSenders(otherSenders ? std::make_shared<const Receiver>(std::move(otherSenders)) : nullptr) {}

DatagramServer::~DatagramServer() { Stop(); }

bool DatagramServer::Start(const DatagramServerSettings& settings) {
  // The receiving thread reads m_settings without the lock, so it has to end before they are
  // replaced.
  Stop();
  m_settings = settings;
  {
    std::lock_guard lock(m_lock);
    m_lastSender.reset();
  }
  return m_socket.Start(settings.listen, [this](net::Socket& socket) { ReceiveLoop(socket); });
}

bool DatagramServer::Stop(net::Timeout bound) { return m_socket.Stop(net::Deadline(bound)); }

void DatagramServer::SetReceiver(std::uint32_t address, Receiver receiver) {
  auto shared = std::make_shared<const Receiver>(std::move(receiver));
  std::lock_guard lock(m_lock);
  // A call under way holds its own reference to the receiver replaced here, which lives until that
  // call returns.
  m_receivers[address] = std::move(shared);
}

void DatagramServer::RemoveReceiver(std::uint32_t address) {
  std::unique_lock lock(m_lock);
  m_receivers.erase(address);
  // A receiver that removes itself would otherwise wait for its own call to end.
  if (std::this_thread::get_id() == m_receiveThread) return;
  m_delivered.wait(lock, [&] { return m_delivering != address; });
}

int DatagramServer::SendTo(const net::Endpoint& to, std::span<const std::uint8_t> datagram) {
  return m_socket.SendTo(to, datagram);
}

std::optional<net::Endpoint> DatagramServer::LastSender() {
  std::lock_guard lock(m_lock);
  return m_lastSender;
}

void DatagramServer::ReceiveLoop(net::Socket& socket) {
  {
    std::lock_guard lock(m_lock);
    m_receiveThread = std::this_thread::get_id();
  }
  std::vector<std::uint8_t> buffer(m_settings.maxDatagram);
  while (!m_socket.Stopping()) {
    std::size_t received = 0;
    net::Endpoint sender;
    // An oversized datagram (WSAEMSGSIZE) is dropped whole; other errors (an ICMP report of
    // an earlier send) leave the socket usable. A stop ends the wait.
    if (socket.ReceiveFrom(buffer.data(), buffer.size(), received, sender, net::kNoTimeLimit, &m_socket.StopEvent()) !=
        0) {
      continue;
    }
    Deliver(std::span(buffer).first(received), sender);
  }
}

void DatagramServer::Deliver(std::span<const std::uint8_t> datagram, const net::Endpoint& sender) {
  std::shared_ptr<const Receiver> receiver;
  {
    std::lock_guard lock(m_lock);
    m_lastSender = sender;
    const auto found = m_receivers.find(sender.address);
    // The reference is copied under the lock and called outside it, so that a receiver may itself
    // set or remove receivers or ask for the last sender.
    receiver = found != m_receivers.end() ? found->second : m_otherSenders;
    if (receiver == nullptr) return;
    m_delivering = sender.address;
  }
  (*receiver)(datagram, sender);
  std::lock_guard lock(m_lock);
  m_delivering.reset();
  m_delivered.notify_all();
}

}  // namespace nx::kit
