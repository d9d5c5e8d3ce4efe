/*
 * Commands for a data slave path pass through one Exchange per adapter and path, a slot with a
 * single place for the command and one for the reply. Send puts a command in and sleeps;
 * TakeSlaveCommand moves it out for the driver's side, and GiveSlaveReply fills the reply and
 * wakes the sender. Commands come either from MbplusStandInSlaveCommand directly or from a Bridge,
 * whose client threads turn Modbus TCP requests into calls of Send. A sender holds `sending` for
 * its whole exchange and takes `lock` second, while the path's side takes `lock` alone.
 */
#include "drivers/modbus/tests/sim/mbplus/slave_network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int kAdapters = 4;
constexpr int kPaths = 8;
constexpr unsigned kBridgeReplyWaitMs = 2000;
// Sockets are polled in slices of this length, so a thread waiting on a quiet socket notices
// m_stop within about 100 ms.
constexpr int kPollMs = 100;

// One path's exchange: at most one command on its way at a time.
struct Exchange {
  std::mutex sending;  // held by a sender for its command and reply
  std::mutex lock;
  std::condition_variable changed;
  std::optional<std::vector<std::uint8_t>> command;  // sent, not yet taken
  std::optional<std::vector<std::uint8_t>> reply;
  bool waiting = false;  // a sender waits for the reply
};

std::array<Exchange, kAdapters * kPaths>& Exchanges() {
  static std::array<Exchange, kAdapters * kPaths> exchanges;
  return exchanges;
}

// Null outside the ranges. Paths count from 1, so adapter 1, path 3 is slot 1 * 8 + 3 - 1 = 10.
Exchange* ExchangeOf(int adapter, int path) {
  if (adapter < 0 || adapter >= kAdapters || path < 1 || path > kPaths) return nullptr;
  return &Exchanges()[static_cast<std::size_t>(adapter * kPaths + path - 1)];
}

std::optional<std::vector<std::uint8_t>> Send(int adapter, int path, std::vector<std::uint8_t> command,
                                              unsigned timeoutMs) {
  Exchange* exchange = ExchangeOf(adapter, path);
  if (exchange == nullptr) return std::nullopt;
  std::lock_guard sending(exchange->sending);
  std::unique_lock lock(exchange->lock);
  exchange->command = std::move(command);
  exchange->reply.reset();
  exchange->waiting = true;
  // Takers and the sender sleep on the same condition variable with different predicates, hence
  // notify_all: waking just one could wake the wrong side.
  exchange->changed.notify_all();
  exchange->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return exchange->reply.has_value(); });
  exchange->waiting = false;
  // After a timeout the command may still lie here untaken; it is withdrawn so that the path does
  // not take it once its sender has gone.
  exchange->command.reset();
  std::optional<std::vector<std::uint8_t>> reply = std::move(exchange->reply);
  exchange->reply.reset();
  return reply;
}

// A Modbus TCP listener whose requests go to one path; each connection is served on a thread
// of its own, and everything ends when the library unloads.
class Bridge {
 public:
  Bridge(int adapter, int path) : m_adapter(adapter), m_path(path) {}
  // The order matters: the flag and the shutdown end the acceptor, which must be joined before
  // m_clients is walked because it appends to that list. The listener is closed last, when no
  // thread polls its descriptor any more. A client thread inside Send can hold this up for the
  // bridge's reply wait.
  ~Bridge() {
    m_stop = true;
    if (m_listener >= 0) ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable()) m_acceptor.join();
    for (std::thread& client : m_clients) client.join();
    if (m_listener >= 0) ::close(m_listener);
  }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  int Listen() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one, and getsockname writes it back into
    // `address`.
    socklen_t size = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return 0;
    }
    m_acceptor = std::thread([this] { Accept(); });
    return ntohs(address.sin_port);
  }

 private:
  bool Ready(int socket) const {
    pollfd ready{socket, POLLIN, 0};
    while (!m_stop.load()) {
      const int result = ::poll(&ready, 1, kPollMs);
      // A result above 0 may also mean a hang-up or an error; the accept or recv that follows
      // reports it.
      if (result > 0) return true;
      if (result < 0) return false;
    }
    return false;
  }

  void Accept() {
    while (Ready(m_listener)) {
      const int client = ::accept(m_listener, nullptr, nullptr);
      if (client < 0) return;
      m_clients.emplace_back([this, client] {
        Serve(client);
        ::close(client);
      });
    }
  }

  bool ReadAll(int socket, std::uint8_t* data, std::size_t length) const {
    std::size_t got = 0;
    while (got < length) {
      if (!Ready(socket)) return false;
      // TCP may deliver a header or PDU in pieces, so reading goes on until `length` bytes are in;
      // 0 means the peer has closed.
      const ssize_t read = ::recv(socket, data + got, length - got, 0);
      if (read <= 0) return false;
      got += static_cast<std::size_t>(read);
    }
    return true;
  }

  void Serve(int client) {
    for (;;) {
      std::array<std::uint8_t, 7> header{};
      if (!ReadAll(client, header.data(), header.size())) return;
      // The length field counts the unit byte, already read as the header's seventh, plus the PDU:
      // a length of 6 leaves 5 bytes to read. Below 2 there would be no function code.
      const std::size_t length = header[4] << 8 | header[5];
      if (length < 2 || length > 254) return;
      std::vector<std::uint8_t> pdu(length - 1);
      if (!ReadAll(client, pdu.data(), pdu.size())) return;
      const auto reply = Send(m_adapter, m_path, std::move(pdu), kBridgeReplyWaitMs);
      // A silent path sends the client nothing, and the connection stays open for its next
      // request.
      if (!reply) continue;
      std::vector<std::uint8_t> frame(header.begin(), header.end());
      frame[4] = static_cast<std::uint8_t>((reply->size() + 1) >> 8);
      frame[5] = static_cast<std::uint8_t>(reply->size() + 1);
      frame.insert(frame.end(), reply->begin(), reply->end());
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the test process.
      if (::send(client, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return;
    }
  }

  const int m_adapter;
  const int m_path;
  int m_listener = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  std::list<std::thread> m_clients;  // touched by the acceptor only, and joined after it
};

struct Bridges {
  std::mutex lock;
  // A list, because a Bridge can be neither copied nor moved and its threads hold its address.
  std::list<Bridge> open;
};

Bridges& TheBridges() {
  static Bridges bridges;
  return bridges;
}

}  // namespace

bool nx::sim::mbplus::TakeSlaveCommand(int adapter, int path, std::vector<std::uint8_t>& command, unsigned waitMs) {
  Exchange* exchange = ExchangeOf(adapter, path);
  if (exchange == nullptr) return false;
  std::unique_lock lock(exchange->lock);
  if (!exchange->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                                  [&] { return exchange->command.has_value(); })) {
    return false;
  }
  command = std::move(*exchange->command);
  // Moving out of an optional leaves it engaged, so without the reset the same command would be
  // taken twice.
  exchange->command.reset();
  return true;
}

void nx::sim::mbplus::GiveSlaveReply(int adapter, int path, const std::uint8_t* reply, std::size_t length) {
  Exchange* exchange = ExchangeOf(adapter, path);
  if (exchange == nullptr || reply == nullptr) return;
  std::lock_guard lock(exchange->lock);
  // A reply nobody waits for is dropped.
  if (!exchange->waiting) return;
  exchange->reply.emplace(reply, reply + length);
  exchange->changed.notify_all();
}

NX_STAND_IN_EXPORT int MbplusStandInSlaveCommand(int adapter, int path, const unsigned char* command, int length,
                                                 unsigned char* reply, int capacity, int timeoutMs) {
  if (command == nullptr || length <= 0 || timeoutMs < 0) return -1;
  const auto answer =
      Send(adapter, path, std::vector<std::uint8_t>(command, command + length), static_cast<unsigned>(timeoutMs));
  if (!answer) return -1;
  if (reply != nullptr && capacity > 0) {
    std::copy_n(answer->begin(), std::min<std::size_t>(answer->size(), static_cast<std::size_t>(capacity)), reply);
  }
  // This can exceed `capacity`: a reply of 10 bytes with room for 4 copies 4 and returns 10.
  return static_cast<int>(answer->size());
}

NX_STAND_IN_EXPORT int MbplusStandInSlaveBridge(int adapter, int path) {
  // Besides checking the range, this call builds the exchanges before the bridges. Statics are
  // destroyed in reverse order, so the bridges' threads are joined while the exchanges still
  // exist.
  if (ExchangeOf(adapter, path) == nullptr) return 0;
  Bridges& bridges = TheBridges();
  std::lock_guard lock(bridges.lock);
  return bridges.open.emplace_back(adapter, path).Listen();
}
