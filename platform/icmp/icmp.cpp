/*
 * Sends one ICMP echo at a time per handle and waits for the answer that belongs to it. A handle
 * is a number in one shared table, so a call looks its Pinger up and then holds that object's
 * mutex from building the request to filling the reply record. Received bytes go through IcmpOf,
 * which finds the ICMP message, and Judge, which matches it to the request; Finish writes the
 * record's outcome and picks the return value. The raw flag, settled when the socket is made,
 * decides how both read the bytes.
 */
#include "platform/icmp/icmp.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/last_error.h"

namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kUnreachable = 3;
constexpr std::size_t kIcmpHeader = 8;
constexpr UCHAR kDefaultTtl = 128;

struct Pinger {
  ~Pinger() { close(fd); }
  // One echo at a time, so that a reply meets the request it answers.
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformObject};
  int fd = -1;
  bool raw = false;  // raw socket: IP headers come with the replies, the identifier is ours
  std::uint16_t identifier = 0;
  std::uint16_t sequence = 0;
};

// An object of the library, not of the heap: it goes (closing the sockets left open) when
// icmp.dll is unloaded.
nx::sync::HandleTable<Pinger>& Pingers() {
  static nx::sync::HandleTable<Pinger> table;
  return table;
}

// Adds the data up as big-endian 16-bit words, folds the carries into the low half and inverts. An
// odd last byte counts as the high half of a word. The bytes 08 00 00 00 12 34 00 01 add up to
// 0x1A35, which gives 0xE5CA.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
  if (size % 2 != 0) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
  while (sum >> 16 != 0) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::uint16_t Field16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// The ICMP message of a datagram; on a raw socket after the IP header, whose TTL is kept.
std::pair<const std::uint8_t*, std::size_t> IcmpOf(const Pinger& pinger, const std::uint8_t* data, std::size_t size,
                                                   UCHAR& ttl) {
  // A datagram socket delivers the bare ICMP message, so ttl keeps the caller's value.
  if (!pinger.raw) return {data, size};
  if (size < 20) return {nullptr, 0};
  // The low four bits count 32-bit words: 0x45 means 5 * 4 = 20 bytes, and IP options make it
  // longer.
  const std::size_t header = static_cast<std::size_t>(data[0] & 0x0F) * 4;
  if (header < 20 || header > size) return {nullptr, 0};
  ttl = data[8];
  return {data + header, size - header};
}

enum class Outcome { None, Reply, Unreachable };

// What a received ICMP message says about our echo.
Outcome Judge(const Pinger& pinger, const std::uint8_t* icmp, std::size_t size, std::uint16_t sequence) {
  if (icmp == nullptr || size < kIcmpHeader) return Outcome::None;
  if (icmp[0] == kEchoReply) {
    // A late answer to an earlier echo that timed out carries an older sequence and is dropped
    // here.
    if (Field16(icmp + 6) != sequence) return Outcome::None;
    // On a datagram socket the kernel puts in an identifier of its own and delivers by it, so
    // comparing ours there would reject good replies.
    if (pinger.raw && Field16(icmp + 4) != pinger.identifier) return Outcome::None;
    return Outcome::Reply;
  }
  // An unreachable report quotes the IP header and 8 bytes of our request.
  if (icmp[0] == kUnreachable && pinger.raw && size >= kIcmpHeader + 20 + kIcmpHeader) {
    const std::uint8_t* quoted = icmp + kIcmpHeader;
    const std::size_t header = static_cast<std::size_t>(quoted[0] & 0x0F) * 4;
    // The quoted header may carry options, so the size is checked again with its real length: a
    // 24-byte header needs 8 + 24 + 8 = 40 bytes.
    if (header < 20 || kIcmpHeader + header + kIcmpHeader > size) return Outcome::None;
    const std::uint8_t* request = quoted + header;
    if (request[0] == kEchoRequest && Field16(request + 4) == pinger.identifier && Field16(request + 6) == sequence)
      return Outcome::Unreachable;
  }
  return Outcome::None;
}

// Returns the number of replies. Only a time-out counts as none; an unreachable destination still
// makes one reply, so callers must look at Status as well.
DWORD Finish(ICMP_ECHO_REPLY& reply, IPAddr from, ULONG status, ULONG roundTrip) {
  reply.Address = from;
  reply.Status = status;
  reply.RoundTripTime = roundTrip;
  if (status == IP_REQ_TIMED_OUT) {
    SetLastError(IP_REQ_TIMED_OUT);
    return 0;
  }
  return 1;
}

}  // namespace

HANDLE IcmpCreateFile() {
  auto pinger = std::make_shared<Pinger>();
  pinger->fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (pinger->fd < 0) {
    pinger->fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    pinger->raw = true;
  }
  if (pinger->fd < 0) {
    // errno is that of the raw attempt, the last one made.
    SetLastError(errno == EPERM || errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  const std::uintptr_t number = Pingers().Add(pinger);
  if (number == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  // Needs the table's number, so it follows Add. Process 70000 (0x11170) with number 4 gets
  // 0x1174.
  pinger->identifier = static_cast<std::uint16_t>(getpid() ^ number);
  return reinterpret_cast<HANDLE>(number);
}

BOOL IcmpCloseHandle(HANDLE handle) {
  if (!Pingers().Remove(reinterpret_cast<std::uintptr_t>(handle))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD IcmpSendEcho(HANDLE handle, IPAddr destination, void* requestData, WORD requestSize,
                   IP_OPTION_INFORMATION* options, void* replyBuffer, DWORD replySize, DWORD timeoutMs) {
  const auto pinger = Pingers().Find(reinterpret_cast<std::uintptr_t>(handle));
  if (!pinger) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (replyBuffer == nullptr || (requestData == nullptr && requestSize != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (replySize < sizeof(ICMP_ECHO_REPLY) + requestSize + 8u) {
    SetLastError(IP_BUF_TOO_SMALL);
    return 0;
  }
  // A second caller on the same handle waits here; its time-out starts only with its own send.
  std::lock_guard lock(pinger->mutex);
  auto& reply = *static_cast<ICMP_ECHO_REPLY*>(replyBuffer);
  std::memset(&reply, 0, sizeof(reply));
  auto* echoed = static_cast<std::uint8_t*>(replyBuffer) + sizeof(ICMP_ECHO_REPLY);
  reply.Data = echoed;

  const int ttl = options != nullptr && options->Ttl != 0 ? options->Ttl : kDefaultTtl;
  const int tos = options != nullptr ? options->Tos : 0;
  // Socket options outlast the call, so both are set each time, or an earlier echo's values would
  // apply to this one.
  setsockopt(pinger->fd, IPPROTO_IP, IP_TTL, &ttl, sizeof(ttl));
  setsockopt(pinger->fd, IPPROTO_IP, IP_TOS, &tos, sizeof(tos));

  // Changed under the mutex. The first echo of a handle is 1, and 65535 is followed by 0.
  const std::uint16_t sequence = ++pinger->sequence;
  std::vector<std::uint8_t> request(kIcmpHeader + requestSize);
  request[0] = kEchoRequest;
  request[4] = static_cast<std::uint8_t>(pinger->identifier >> 8);
  request[5] = static_cast<std::uint8_t>(pinger->identifier);
  request[6] = static_cast<std::uint8_t>(sequence >> 8);
  request[7] = static_cast<std::uint8_t>(sequence);
  if (requestSize != 0) std::memcpy(request.data() + kIcmpHeader, requestData, requestSize);
  // Computed once the rest is filled in and while bytes 2 and 3 are still zero, as the checksum
  // covers its own field.
  const std::uint16_t sum = Checksum(request.data(), request.size());
  request[2] = static_cast<std::uint8_t>(sum >> 8);
  request[3] = static_cast<std::uint8_t>(sum);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = destination;
  // Taken before the send: the round trip and the deadline both count from here.
  const auto start = std::chrono::steady_clock::now();
  if (sendto(pinger->fd, request.data(), request.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof(to)) <
      0) {
    if (errno == ENETUNREACH || errno == EHOSTUNREACH) return Finish(reply, destination, IP_DEST_HOST_UNREACHABLE, 0);
    SetLastError(IP_GENERAL_FAILURE);
    return 0;
  }
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  // Larger than the longest IPv4 datagram (65535 bytes), so no message is cut short.
  std::vector<std::uint8_t> received(65536);
  for (;;) {
    // Worked out anew on each pass, so that unrelated messages cannot stretch the time-out.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{.fd = pinger->fd, .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
      return Finish(reply, destination, IP_REQ_TIMED_OUT, 0);
    }
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    // A datagram that poll announced may be gone by now; without MSG_DONTWAIT the call could then
    // block past the deadline.
    const ssize_t got = recvfrom(pinger->fd, received.data(), received.size(), MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) {
      if (errno == EHOSTUNREACH || errno == ENETUNREACH) return Finish(reply, destination, IP_DEST_HOST_UNREACHABLE, 0);
      continue;
    }
    UCHAR replyTtl = 0;
    const auto [icmp, icmpSize] = IcmpOf(*pinger, received.data(), static_cast<std::size_t>(got), replyTtl);
    const Outcome outcome = Judge(*pinger, icmp, icmpSize, sequence);
    // A reply must come from the destination itself, but an unreachable report may come from a
    // router on the way.
    if (outcome == Outcome::None || (outcome == Outcome::Reply && from.sin_addr.s_addr != destination)) continue;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (outcome == Outcome::Unreachable) return Finish(reply, from.sin_addr.s_addr, IP_DEST_HOST_UNREACHABLE, 0);
    // Judge has made sure of the 8 header bytes, so the subtraction cannot wrap. Capping at
    // requestSize keeps the copy inside the buffer size checked above.
    const std::size_t data = std::min<std::size_t>(icmpSize - kIcmpHeader, requestSize);
    std::memcpy(echoed, icmp + kIcmpHeader, data);
    reply.DataSize = static_cast<USHORT>(data);
    // Stays 0 on a datagram socket, where no IP header was seen.
    reply.Options.Ttl = replyTtl;
    return Finish(reply, from.sin_addr.s_addr, IP_SUCCESS, static_cast<ULONG>(elapsed));
  }
}
