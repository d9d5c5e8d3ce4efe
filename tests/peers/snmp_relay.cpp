/*
 * Passes UDP datagrams between an SNMP manager and an agent on a thread of its own, noting each
 * one from the manager and optionally altering or dropping the replies. Run waits on both sockets
 * and on a pipe that the destructor writes to. A small BER reader finds the fields to record or
 * overwrite. The request list is shared with the test's thread under mutex_, while the two reply
 * switches are atomics that take effect from the next reply.
 */
#include "tests/peers/snmp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace nx::snmp_peers {
namespace {

sockaddr_in Endpoint(std::uint32_t address, std::uint16_t port) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(address);
  in.sin_port = htons(port);
  return in;
}

// One BER element at `at`: its tag, and where its contents begin and end.
struct Element {
  // -1 matches no tag, as tags read from a message are 0 to 255.
  int tag = -1;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// `limit` is the end of the enclosing element, so an inner element cannot reach past its parent.
// Lengths below 0x80 stand in one byte; otherwise the low seven bits count the length bytes that
// follow. For example 0x82 0x01 0x00 gives a length of 256, with the contents starting four bytes
// after `at`.
bool ReadElement(const std::uint8_t* data, std::size_t limit, std::size_t at, Element& element) {
  if (at + 2 > limit) return false;
  element.tag = data[at];
  std::size_t length = data[at + 1];
  std::size_t begin = at + 2;
  if (length & 0x80) {
    const std::size_t bytes = length & 0x7F;
    // Zero length bytes would be BER's indefinite form, which is refused, as are lengths of more
    // than four bytes.
    if (bytes == 0 || bytes > 4 || begin + bytes > limit) return false;
    length = 0;
    for (std::size_t i = 0; i < bytes; ++i) length = length << 8 | data[begin + i];
    begin += bytes;
  }
  if (begin + length > limit) return false;
  element.begin = begin;
  element.end = begin + length;
  return true;
}

// The PDU of an SNMPv1/v2c message, and where its fields begin.
bool ReadPdu(const std::uint8_t* data, std::size_t length, Element& pdu) {
  Element message, version, community;
  return ReadElement(data, length, 0, message) && message.tag == 0x30 &&
         ReadElement(data, message.end, message.begin, version) && version.tag == 0x02 &&
         ReadElement(data, message.end, version.end, community) && community.tag == 0x04 &&
         ReadElement(data, message.end, community.end, pdu) && (pdu.tag & 0xE0) == 0xA0;
}

}  // namespace

RelayedRequest ReadSnmpMessage(const std::uint8_t* data, std::size_t length) {
  RelayedRequest request;
  Element pdu;
  if (!ReadPdu(data, length, pdu)) return request;
  std::size_t at = pdu.begin;
  // Steps over the request id, error status and error index to reach the list of bindings.
  for (int field = 0; field < 3; ++field) {
    Element skipped;
    if (!ReadElement(data, pdu.end, at, skipped)) return request;
    at = skipped.end;
  }
  Element list;
  if (!ReadElement(data, pdu.end, at, list) || list.tag != 0x30) return request;
  // Set only once the list is found, so a message that fails earlier keeps type 0.
  request.pduType = pdu.tag;
  for (at = list.begin; at < list.end;) {
    Element binding;
    // A damaged binding ends the count; those before it stay counted.
    if (!ReadElement(data, list.end, at, binding)) break;
    ++request.bindings;
    at = binding.end;
  }
  return request;
}

bool SetErrorStatus(std::uint8_t* data, std::size_t length, int status, int index) {
  Element pdu, requestId, errorStatus, errorIndex;
  if (!ReadPdu(data, length, pdu) || !ReadElement(data, pdu.end, pdu.begin, requestId) ||
      !ReadElement(data, pdu.end, requestId.end, errorStatus) ||
      !ReadElement(data, pdu.end, errorStatus.end, errorIndex) || errorStatus.end - errorStatus.begin != 1 ||
      errorIndex.end - errorIndex.begin != 1) {
    return false;
  }
  // Both fields are one byte long, so they are overwritten in place and no enclosing length
  // changes. Values beyond a byte would be cut.
  data[errorStatus.begin] = static_cast<std::uint8_t>(status);
  data[errorIndex.begin] = static_cast<std::uint8_t>(index);
  return true;
}

SnmpRelay::SnmpRelay(std::uint32_t address, std::uint32_t agentAddress, std::uint16_t agentPort)
    : agentAddress_(agentAddress), agentPort_(agentPort) {
  // Only this socket is bound to a known port. The agent's one gets its port from the system on
  // the first send, and replies come back there.
  managerSocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  agentSocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in local = Endpoint(address, 0);
  socklen_t size = sizeof local;
  if (managerSocket_ < 0 || agentSocket_ < 0 ||
      bind(managerSocket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      getsockname(managerSocket_, reinterpret_cast<sockaddr*>(&local), &size) != 0 || pipe(wake_) != 0) {
    return;
  }
  port_ = ntohs(local.sin_port);
  // Started last, because Run uses the sockets, the pipe and the agent's address without a lock.
  // If a step above fails, there is no thread and Port() stays 0.
  thread_ = std::thread([this] { Run(); });
}

SnmpRelay::~SnmpRelay() {
  if (thread_.joinable()) {
    const char stop = 1;
    // Wakes the poll in Run, which has no timeout. The descriptors are closed only after the join,
    // so the thread never works on a closed one.
    [[maybe_unused]] const ssize_t written = write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {managerSocket_, agentSocket_, wake_[0], wake_[1]}) {
    if (fd >= 0) close(fd);
  }
}

std::vector<RelayedRequest> SnmpRelay::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void SnmpRelay::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void SnmpRelay::Run() {
  // Overwritten by each datagram from the manager's side, so replies go to whoever sent last: one
  // manager at a time.
  sockaddr_in manager{};
  bool knowManager = false;
  const sockaddr_in agent = Endpoint(agentAddress_, agentPort_);
  std::array<std::uint8_t, 65536> buffer{};
  for (;;) {
    pollfd fds[3] = {{managerSocket_, POLLIN, 0}, {agentSocket_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) continue;
    // Checked first, so a stop wins over datagrams still waiting.
    if (fds[2].revents != 0) return;
    if (fds[0].revents & POLLIN) {
      socklen_t size = sizeof manager;
      const ssize_t got =
          recvfrom(managerSocket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&manager), &size);
      if (got > 0) {
        knowManager = true;
        {
          std::lock_guard lock(mutex_);
          // Recorded before forwarding, so a manager that has its answer already finds the request
          // in Requests(). The lock is released before the send.
          requests_.push_back(ReadSnmpMessage(buffer.data(), static_cast<std::size_t>(got)));
        }
        sendto(agentSocket_, buffer.data(), static_cast<std::size_t>(got), 0, reinterpret_cast<const sockaddr*>(&agent),
               sizeof agent);
      }
    }
    if (fds[1].revents & POLLIN) {
      const ssize_t got = recv(agentSocket_, buffer.data(), buffer.size(), 0);
      // Loaded once, so the test and the patch use the same value. A reply that SetErrorStatus
      // cannot patch goes on unchanged.
      if (const int status = replyErrorStatus.load(); got > 0 && status != 0) {
        SetErrorStatus(buffer.data(), static_cast<std::size_t>(got), status, 1);
      }
      // Dropped replies have still been read from the socket, so they do not turn up late once the
      // switch is cleared.
      if (got > 0 && knowManager && !dropReplies.load()) {
        sendto(managerSocket_, buffer.data(), static_cast<std::size_t>(got), 0,
               reinterpret_cast<const sockaddr*>(&manager), sizeof manager);
      }
    }
  }
}

}  // namespace nx::snmp_peers
