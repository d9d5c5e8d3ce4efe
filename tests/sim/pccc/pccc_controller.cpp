/*
 * Plays the sending side of a PCCC connection: free functions build whole request frames in either
 * form, PcccController sends them and reads replies back by their length field, and further
 * functions pick status, session and data out of a reply. The two forms differ in header size and
 * byte order, so the first byte decides which one applies: 1 for an encapsulated request and 2 for
 * its reply. An EtherNet/IP exchange starts with EnipRegister, whose reply gives the session for
 * the later commands.
 */
#include "tests/sim/pccc/pccc_controller.h"

#include <chrono>

#include "platform/net/socket_errors.h"

namespace nx::sim {
namespace {

constexpr std::size_t kEncapHeader = 28;
constexpr std::size_t kEnipHeader = 24;
// Reply item: service, 0, status, 0, the requestor ID (7), then CMD, STS, TNS.
constexpr std::size_t kEnipPcccAt = kEnipHeader + 16 + 4 + 7;

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
// The caller makes sure that four bytes exist from `at` on.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
}

Bytes WordBytes(std::span<const std::uint16_t> words) {
  Bytes out;
  for (std::uint16_t w : words) Put16(out, w);
  return out;
}

// Writes the 24-byte header low byte first: command, body length, session, status, eight context
// bytes and options. The length field has 16 bits, so the body must stay below 65536 bytes.
Bytes EnipFrame(std::uint16_t command, std::uint32_t session, const Bytes& body) {
  Bytes out;
  Put16(out, command);
  Put16(out, static_cast<std::uint16_t>(body.size()));
  Put32(out, session);
  Put32(out, 0);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(0xC0 + i));
  Put32(out, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The EtherNet/IP frames built here start with the low byte of their command, 0x65 or 0x6F, so a
// leading 2 tells the forms apart.
bool IsEncap(std::span<const std::uint8_t> reply) { return !reply.empty() && reply[0] == 2; }

}  // namespace

// A failure throws nothing; m_connected stays false, and Send then refuses without touching the
// socket.
PcccController::PcccController(std::uint16_t port, std::uint32_t address) {
  if (net::Socket::Create(net::Protocol::Tcp, m_socket) != 0) return;
  m_connected = m_socket.Connect({address, port}, net::Timeout(3000), nullptr) == 0;
}

bool PcccController::Send(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  return m_connected && m_socket.SendAll(bytes.data(), bytes.size(), sent, net::Timeout(3000), nullptr) == 0;
}

bool PcccController::ReadExactly(std::uint8_t* into, std::size_t count, unsigned timeoutMs) {
  // One deadline covers all the receives, so bytes that trickle in do not extend the wait: after
  // 1000 of 3000 ms the next receive gets 2000.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t have = 0;
  // A count of 0 succeeds at once, which lets a reply with an empty body through.
  while (have < count) {
    const auto left = std::chrono::duration_cast<net::Timeout>(end - std::chrono::steady_clock::now());
    if (left <= net::Timeout::zero()) return false;
    std::size_t received = 0;
    if (m_socket.Receive(into + have, count - have, received, left, nullptr) != 0 || received == 0) return false;
    have += received;
  }
  return true;
}

std::optional<Bytes> PcccController::ReadReply(bool encapsulated, unsigned timeoutMs) {
  Bytes reply(encapsulated ? kEncapHeader : kEnipHeader);
  // Header and body each get the full timeout, so a slow reply can take up to twice timeoutMs.
  if (!ReadExactly(reply.data(), reply.size(), timeoutMs)) return std::nullopt;
  // The length is high byte first in the encapsulation and low byte first in EtherNet/IP: 12 is 00
  // 0C in one and 0C 00 in the other.
  const std::size_t length = encapsulated ? (reply[2] << 8 | reply[3]) : (reply[2] | reply[3] << 8);
  // The body read on its own and appended: GCC's size check misreads a resize of the header.
  Bytes body(length);
  if (!ReadExactly(body.data(), body.size(), timeoutMs)) return std::nullopt;
  reply.insert(reply.end(), body.begin(), body.end());
  return reply;
}

std::optional<Bytes> PcccController::Exchange(std::span<const std::uint8_t> request, unsigned timeoutMs) {
  if (request.empty() || !Send(request)) return std::nullopt;
  return ReadReply(request[0] == 1, timeoutMs);
}

// Waits for one byte. A byte that does arrive is consumed and gives false, so read expected
// replies beforehand.
bool PcccController::ClosedByPeer(unsigned timeoutMs) {
  std::uint8_t byte = 0;
  std::size_t received = 0;
  const int error = m_socket.Receive(&byte, 1, received, net::Timeout(timeoutMs), nullptr);
  if (error == 0 && received == 0) return true;
  // A timeout means the connection is still open; another error, such as a reset, counts as
  // closed.
  return error != 0 && error != WSAETIMEDOUT;
}

Bytes EncapCommand(std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters,
                   std::uint16_t tns) {
  Bytes frame(kEncapHeader, 0);
  frame[0] = 1;
  frame[1] = 7;
  // The TNS goes high byte first here while the address after it goes low byte first: 0x0102 is
  // sent as 01 02 in the one and 02 01 in the other.
  const Bytes head{1, 5, 2, 0, cmd, 0, static_cast<std::uint8_t>(tns >> 8), static_cast<std::uint8_t>(tns & 0xFF)};
  frame.insert(frame.end(), head.begin(), head.end());
  Put16(frame, address);
  frame.insert(frame.end(), parameters.begin(), parameters.end());
  // Counted once the frame is complete. A read has 8 bytes of head, 2 of address and 1 of size, so
  // the field becomes 00 0B.
  const std::size_t length = frame.size() - kEncapHeader;
  frame[2] = static_cast<std::uint8_t>(length >> 8);
  frame[3] = static_cast<std::uint8_t>(length & 0xFF);
  return frame;
}

Bytes EncapRead(std::uint16_t address, std::uint8_t bytes, std::uint16_t tns) {
  const Bytes size{bytes};
  return EncapCommand(0x01, address, size, tns);
}

Bytes EncapWrite(std::uint16_t address, std::span<const std::uint16_t> words, std::uint16_t tns) {
  return EncapCommand(0x08, address, WordBytes(words), tns);
}

Bytes EnipRegister(std::uint16_t version, std::uint16_t options) {
  Bytes body;
  Put16(body, version);
  Put16(body, options);
  // The session is 0 because the server assigns one in its reply; EnipSession reads it from there.
  return EnipFrame(0x65, 0, body);
}

Bytes EnipCommand(std::uint32_t session, std::uint8_t cmd, std::uint16_t address,
                  std::span<const std::uint8_t> parameters, std::uint16_t tns) {
  // Execute PCCC on class 0x67, instance 1, the path being two words long. The closing 7 is the
  // requestor ID's length and counts itself, the two bytes and the four that follow.
  Bytes item{0x4B, 2, 0x20, 0x67, 0x24, 0x01, 7};
  Put16(item, 0x1234);
  Put32(item, 0xCAFEF00D);
  item.push_back(cmd);
  item.push_back(0);
  // Low byte first, unlike in EncapCommand.
  Put16(item, tns);
  Put16(item, address);
  item.insert(item.end(), parameters.begin(), parameters.end());
  Bytes body;
  // Interface handle, timeout and item count, then an empty address item and the head of the data
  // item: 4 + 2 + 2 + 4 + 4 = 16 bytes, the 16 in kEnipPcccAt.
  Put32(body, 0);
  Put16(body, 0);
  Put16(body, 2);
  Put16(body, 0);
  Put16(body, 0);
  Put16(body, 0xB2);
  Put16(body, static_cast<std::uint16_t>(item.size()));
  body.insert(body.end(), item.begin(), item.end());
  return EnipFrame(0x6F, session, body);
}

Bytes EnipRead(std::uint32_t session, std::uint16_t address, std::uint8_t bytes, std::uint16_t tns) {
  const Bytes size{bytes};
  return EnipCommand(session, 0x01, address, size, tns);
}

Bytes EnipWrite(std::uint32_t session, std::uint16_t address, std::span<const std::uint16_t> words, std::uint16_t tns) {
  return EnipCommand(session, 0x08, address, WordBytes(words), tns);
}

std::uint8_t ReplySts(std::span<const std::uint8_t> reply) {
  // STS is at 28 + 5 = 33 in the encapsulation and at 51 + 1 = 52 in EtherNet/IP. A reply too
  // short to hold it gives 0xFF.
  if (IsEncap(reply)) return reply.size() > 33 ? reply[33] : 0xFF;
  return reply.size() > kEnipPcccAt + 1 ? reply[kEnipPcccAt + 1] : 0xFF;
}

Bytes ReplyData(std::span<const std::uint8_t> reply) {
  // Data follows the TNS: at 28 + 8 = 36, or at 51 + 4 = 55. A reply that ends there gives an
  // empty result.
  const std::size_t at = IsEncap(reply) ? 36 : kEnipPcccAt + 4;
  if (reply.size() <= at) return {};
  return Bytes(reply.begin() + static_cast<std::ptrdiff_t>(at), reply.end());
}

std::uint32_t EnipStatus(std::span<const std::uint8_t> reply) { return reply.size() >= 12 ? Read32(reply, 8) : 0; }
std::uint32_t EnipSession(std::span<const std::uint8_t> reply) { return reply.size() >= 8 ? Read32(reply, 4) : 0; }

}  // namespace nx::sim
