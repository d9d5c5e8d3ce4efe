#include "drivers/modbus/tests/sim/mbplus/master_network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using nx::sim::Fault;
using nx::sim::FaultKind;
using nx::sim::mbplus::Routing;
using Bytes = std::vector<std::uint8_t>;

constexpr int kServerWaitMs = 2000;

// A connection to one server, kept between commands.
struct Connection {
  std::mutex lock;  // one command at a time
  int socket = -1;
  std::uint16_t transaction = 0;
};

bool WaitReadable(int socket, int ms) {
  pollfd ready{socket, POLLIN, 0};
  return ::poll(&ready, 1, ms) > 0;
}

bool ReadAll(int socket, std::uint8_t* data, std::size_t length) {
  std::size_t got = 0;
  while (got < length) {
    if (!WaitReadable(socket, kServerWaitMs)) return false;
    const ssize_t read = ::recv(socket, data + got, length - got, 0);
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  return true;
}

int Connect(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket);
    return -1;
  }
  // Each request goes out whole at once, as a client of the protocol sends it.
  const int on = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return socket;
}

// The server's reply PDU to `pdu`; nothing when it does not answer in time.
std::optional<Bytes> Exchange(Connection& connection, int port, const Bytes& pdu) {
  std::lock_guard guard(connection.lock);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (connection.socket < 0) connection.socket = Connect(port);
    if (connection.socket < 0) return std::nullopt;
    const std::uint16_t id = ++connection.transaction;
    Bytes frame{static_cast<std::uint8_t>(id >> 8),
                static_cast<std::uint8_t>(id),
                0,
                0,
                static_cast<std::uint8_t>((pdu.size() + 1) >> 8),
                static_cast<std::uint8_t>(pdu.size() + 1),
                1};
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    if (::send(connection.socket, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size())) {
      // Replies to earlier transactions that came too late are passed over.
      for (;;) {
        std::array<std::uint8_t, 7> header{};
        if (!ReadAll(connection.socket, header.data(), header.size())) break;
        const std::size_t length = header[4] << 8 | header[5];
        if (length < 1 || length > 260) break;
        Bytes reply(length - 1);
        if (!ReadAll(connection.socket, reply.data(), reply.size())) break;
        if ((header[0] << 8 | header[1]) == id) return reply;
      }
    }
    ::close(connection.socket);
    connection.socket = -1;
  }
  return std::nullopt;
}

// The reply as the plan's faults leave it (nothing for a silent node), and how late it goes.
std::optional<Bytes> Misbehave(std::optional<Bytes> reply, const Bytes& pdu, const std::vector<Fault>& faults,
                               unsigned& lateMs) {
  for (const Fault& fault : faults) {
    if (fault.kind == FaultKind::Silent) return std::nullopt;
    if (fault.kind == FaultKind::OwnFault && !pdu.empty()) {
      reply = Bytes{static_cast<std::uint8_t>(pdu[0] | 0x80), fault.value};
    }
    if (fault.kind == FaultKind::Garble && reply && fault.at >= 0 &&
        static_cast<std::size_t>(fault.at) < reply->size()) {
      (*reply)[static_cast<std::size_t>(fault.at)] ^= fault.value;
    }
    if (fault.kind == FaultKind::HangUp && reply && fault.at >= 0) {
      reply->resize(std::min(reply->size(), static_cast<std::size_t>(fault.at)));
    }
    if (fault.kind == FaultKind::Late) lateMs += fault.ms;
  }
  return reply;
}

struct Network {
  std::mutex lock;
  std::condition_variable changed;
  std::map<Routing, int> ports;
  std::map<int, std::unique_ptr<Connection>> connections;
  nx::sim::FaultPlan plan;
  std::uint64_t commands = 0;

  // The commands wait for one worker, which exchanges them in turn; an answer the plan makes
  // late waits among the delayed ones until it is due, without holding the others up.
  struct Command {
    Connection* connection = nullptr;
    int port = 0;
    Bytes pdu;
    std::vector<Fault> faults;
    std::function<void(std::optional<Bytes>)> done;
  };
  struct Delayed {
    std::optional<Bytes> reply;
    std::function<void(std::optional<Bytes>)> done;
  };
  std::deque<Command> queue;
  std::multimap<std::chrono::steady_clock::time_point, Delayed> delayed;
  bool stopping = false;
  std::thread worker;

  void Work() {
    std::unique_lock guard(lock);
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (!delayed.empty() && delayed.begin()->first <= now) {
        Delayed due = std::move(delayed.begin()->second);
        delayed.erase(delayed.begin());
        guard.unlock();
        due.done(std::move(due.reply));
        guard.lock();
        continue;
      }
      if (stopping) return;
      if (queue.empty()) {
        if (delayed.empty()) {
          changed.wait(guard);
        } else {
          changed.wait_until(guard, delayed.begin()->first);
        }
        continue;
      }
      Command command = std::move(queue.front());
      queue.pop_front();
      guard.unlock();
      std::optional<Bytes> reply;
      if (command.connection != nullptr) reply = Exchange(*command.connection, command.port, command.pdu);
      unsigned lateMs = 0;
      reply = Misbehave(std::move(reply), command.pdu, command.faults, lateMs);
      guard.lock();
      if (lateMs > 0) {
        delayed.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(lateMs),
                        Delayed{std::move(reply), std::move(command.done)});
        continue;
      }
      guard.unlock();
      command.done(std::move(reply));
      guard.lock();
    }
  }

  ~Network() {
    {
      std::lock_guard guard(lock);
      stopping = true;
      changed.notify_all();
    }
    if (worker.joinable()) worker.join();
    for (auto& [port, connection] : connections) {
      if (connection->socket >= 0) ::close(connection->socket);
    }
  }
};

Network& TheNetwork() {
  static Network network;
  return network;
}

}  // namespace

void nx::sim::mbplus::StartMasterCommand(const Routing& routing, Bytes pdu,
                                         std::function<void(std::optional<Bytes>)> done) {
  Network& network = TheNetwork();
  std::lock_guard guard(network.lock);
  const std::vector<Fault> faults = network.plan.FaultsOf(++network.commands);
  Connection* connection = nullptr;
  int port = 0;
  if (const auto found = network.ports.find(routing); found != network.ports.end()) {
    port = found->second;
    auto& slot = network.connections[port];
    if (slot == nullptr) slot = std::make_unique<Connection>();
    connection = slot.get();
  }
  network.queue.push_back(Network::Command{connection, port, std::move(pdu), faults, std::move(done)});
  if (!network.worker.joinable()) network.worker = std::thread([&network] { network.Work(); });
  network.changed.notify_all();
}

NX_STAND_IN_EXPORT void MbplusStandInRoute(const unsigned char* routing, int port) {
  if (routing == nullptr) return;
  Routing key{};
  std::copy_n(routing, key.size(), key.begin());
  Network& network = TheNetwork();
  std::lock_guard guard(network.lock);
  if (port > 0) {
    network.ports[key] = port;
  } else {
    network.ports.erase(key);
  }
}

NX_STAND_IN_EXPORT void MbplusStandInFaults(const nx::sim::FaultPlan* plan) {
  Network& network = TheNetwork();
  std::lock_guard guard(network.lock);
  network.plan = plan != nullptr ? *plan : nx::sim::FaultPlan{};
  network.commands = 0;
}

NX_STAND_IN_EXPORT int MbplusStandInMasterCommands() {
  Network& network = TheNetwork();
  std::lock_guard guard(network.lock);
  return static_cast<int>(network.commands);
}
