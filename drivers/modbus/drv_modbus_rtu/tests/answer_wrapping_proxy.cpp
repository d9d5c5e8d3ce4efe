/*
 * Sits between a client and a Modbus TCP server so that a test can see how the client copes with
 * extra bytes and stale answers. The constructor opens the listener and starts a thread, on which
 * Serve hands one client at a time to Relay. Relay copies requests straight through and collects
 * the server's bytes until ForwardAnswers finds whole frames to wrap. Waits are short polls, so
 * the destructor's stop flag is noticed soon.
 */
#include "drivers/modbus/drv_modbus_rtu/tests/answer_wrapping_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace modbus_rtu_peer {
namespace {

constexpr int kPollMs = 20;
constexpr std::size_t kMbapHead = 6;          // transaction, protocol, length
constexpr std::size_t kAnswerDataOffset = 9;  // head, unit, function, byte count

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// send may take only part of the data, so it repeats until all is out. MSG_NOSIGNAL turns a closed
// peer into an error return instead of a SIGPIPE that could end the process.
bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Appends what `fd` has; false when the peer has gone.
bool ReadInto(int fd, std::vector<std::uint8_t>& into) {
  std::array<std::uint8_t, 512> buffer;
  const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
  if (n <= 0) return false;
  into.insert(into.end(), buffer.begin(), buffer.begin() + n);
  return true;
}

}  // namespace

AnswerWrappingProxy::AnswerWrappingProxy(std::uint16_t serverPort, AnswerWrapping wrapping)
    : m_serverPort(serverPort), m_wrapping(std::move(wrapping)) {
  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  if (m_listener < 0) return;
  // With port 0 the system picks a free port, which getsockname below reads back for Port().
  sockaddr_in local = Loopback(0);
  socklen_t length = sizeof local;
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(m_listener, 2) != 0 ||
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    close(m_listener);
    m_listener = -1;
    return;
  }
  m_port = ntohs(local.sin_port);
  // Started last, as the thread polls the listener at once. After an earlier return no thread
  // runs, which is why the destructor tests joinable().
  m_thread = std::thread([this] { Serve(); });
}

AnswerWrappingProxy::~AnswerWrappingProxy() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  // Closed only after the join, so the thread never polls a descriptor that is already closed.
  if (m_listener >= 0) close(m_listener);
}

void AnswerWrappingProxy::Serve() {
  while (!m_stop) {
    pollfd waiting{.fd = m_listener, .events = POLLIN, .revents = 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    const int client = accept(m_listener, nullptr, nullptr);
    if (client < 0) continue;
    Relay(client);
    close(client);
  }
}

void AnswerWrappingProxy::Relay(int client) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in remote = Loopback(m_serverPort);
  if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
    if (server >= 0) close(server);
    return;
  }
  std::vector<std::uint8_t> answers;
  while (!m_stop) {
    std::array<pollfd, 2> fds{pollfd{.fd = client, .events = POLLIN, .revents = 0},
                              pollfd{.fd = server, .events = POLLIN, .revents = 0}};
    if (poll(fds.data(), fds.size(), kPollMs) <= 0) continue;
    if (fds[0].revents != 0) {
      std::vector<std::uint8_t> request;
      if (!ReadInto(client, request) || !SendAll(server, request)) break;
    }
    if (fds[1].revents != 0 && (!ReadInto(server, answers) || !ForwardAnswers(answers, client))) break;
  }
  close(server);
}

// Bytes 4 and 5 hold the big-endian count of what follows the 6-byte head: 0x00 0x05 makes a frame
// of 6 + 5 = 11 bytes. TCP may deliver a frame in parts or several at once, hence the loop and the
// return of true for a partial one.
bool AnswerWrappingProxy::ForwardAnswers(std::vector<std::uint8_t>& pending, int client) const {
  while (pending.size() >= kMbapHead) {
    const std::size_t length = kMbapHead + (static_cast<std::size_t>(pending[4]) << 8 | pending[5]);
    if (pending.size() < length) return true;
    const std::vector<std::uint8_t> answer(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
    std::vector<std::uint8_t> out;
    if (m_wrapping.staleCopyFirst) {
      std::vector<std::uint8_t> stale = answer;
      // Changes only the low byte of the transaction ID, wrapping from 0 to 255, so the copy's ID
      // differs from the real answer's.
      stale[1] = static_cast<std::uint8_t>(stale[1] - 1);
      for (std::size_t i = kAnswerDataOffset; i < stale.size(); ++i) stale[i] = static_cast<std::uint8_t>(~stale[i]);
      out.insert(out.end(), m_wrapping.leading.begin(), m_wrapping.leading.end());
      out.insert(out.end(), stale.begin(), stale.end());
      out.insert(out.end(), m_wrapping.trailing.begin(), m_wrapping.trailing.end());
    }
    out.insert(out.end(), m_wrapping.leading.begin(), m_wrapping.leading.end());
    out.insert(out.end(), answer.begin(), answer.end());
    out.insert(out.end(), m_wrapping.trailing.begin(), m_wrapping.trailing.end());
    if (!SendAll(client, out)) return false;
  }
  return true;
}

}  // namespace modbus_rtu_peer
