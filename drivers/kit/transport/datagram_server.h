// A UDP listener for drivers that devices send to: one socket on a fixed (or any free) port and
// one thread that receives every datagram. Datagrams go to the receiver set for their sender's
// address, so that several devices of a driver share one port; a sender without a receiver of
// its own goes to the server's default receiver (none: dropped). The sender of the last
// datagram is remembered, for protocols that answer whoever spoke last. A datagram larger than
// the settings allow is dropped whole. Binding is ListeningSocket's: a failure reported once,
// and tried again when asked. A new Start first stops the server.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "drivers/kit/transport/listening_socket.h"
#include "platform/net/socket.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::kit {

struct DatagramServerSettings {
  ListenSettings listen;  // the backlog is not used
  std::size_t maxDatagram = 1024;
};

class DatagramServer {
 public:
  // One datagram and its sender; called on the server's thread, one datagram at a time.
  using Receiver = std::function<void(std::span<const std::uint8_t> datagram, const net::Endpoint& sender)>;

  explicit DatagramServer(Receiver otherSenders = {});
  ~DatagramServer();
  DatagramServer(const DatagramServer&) = delete;
  DatagramServer& operator=(const DatagramServer&) = delete;

  // Stops a server that runs, then binds. True when bound; with a bind retry a failed bind
  // also leaves the server running, receiving as soon as a bind succeeds.
  bool Start(const DatagramServerSettings& settings);
  // Stops receiving and joins the thread, waiting at most `bound`; false when it had not ended.
  bool Stop(net::Timeout bound = net::kNoTimeLimit);

  // Datagrams from `address` (host order) go to `receiver`, in place of one set before.
  void SetReceiver(std::uint32_t address, Receiver receiver);
  // Once this returns, the receiver of `address` is not called again (a call under way on the
  // server's thread is waited for, unless it is that call that removes it).
  void RemoveReceiver(std::uint32_t address);

  // Sends one datagram from the server's port; 0 or the socket error.
  int SendTo(const net::Endpoint& to, std::span<const std::uint8_t> datagram);

  bool IsRunning() const { return m_socket.IsRunning(); }
  bool IsListening() { return m_socket.IsListening(); }
  std::uint16_t Port() { return m_socket.Port(); }
  // The sender of the last datagram received since Start; none before the first.
  std::optional<net::Endpoint> LastSender();

 private:
  void ReceiveLoop(net::Socket& socket);
  void Deliver(std::span<const std::uint8_t> datagram, const net::Endpoint& sender);

  const std::shared_ptr<const Receiver> m_otherSenders;
  DatagramServerSettings m_settings;
  ListeningSocket m_socket{net::Protocol::Udp};

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kKitDatagramReceivers};  // guards what follows
  std::condition_variable_any m_delivered;
  std::optional<net::Endpoint> m_lastSender;
  std::map<std::uint32_t, std::shared_ptr<const Receiver>> m_receivers;
  std::optional<std::uint32_t> m_delivering;  // the sender whose receiver runs now
  std::thread::id m_receiveThread;
};

}  // namespace nx::kit
