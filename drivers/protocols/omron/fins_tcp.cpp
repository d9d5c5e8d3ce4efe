/*
 * Wraps FINS frames in the FINS/TCP header and reads such messages back. Both the node request and
 * the frame sender go through FinsTcpMessage, which computes the length field that ReadFinsTcp
 * later verifies. FinsTcpNodesOf takes the result of ReadFinsTcp and extracts the node pair from
 * it. The body in that result is a view into the message, so the message must stay alive while it
 * is used.
 */
#include "drivers/protocols/omron/fins_tcp.h"

#include <algorithm>
#include <array>

namespace nx::omron {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'F', 'I', 'N', 'S'};
constexpr std::size_t kNodeBytes = 4;

void Put32(FinsBytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The caller must ensure that four bytes exist from `at` on. The casts come before the shifts so
// that a high byte of 0x80 or more does not reach the sign bit of an int.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

}  // namespace

bool IsFinsTcp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

FinsBytes FinsTcpMessage(std::uint32_t command, std::uint32_t error, std::span<const std::uint8_t> body) {
  FinsBytes message(kMagic.begin(), kMagic.end());
  // The count includes the command and error fields: 16 - 8 + body, so a 20-byte frame gives 28.
  Put32(message, static_cast<std::uint32_t>(kFinsTcpHeaderBytes - kFinsTcpCountedFrom + body.size()));
  Put32(message, command);
  Put32(message, error);
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

FinsBytes FinsTcpNodeRequest(std::uint8_t clientNode) {
  const std::array<std::uint8_t, kNodeBytes> node{0, 0, 0, clientNode};
  return FinsTcpMessage(kFinsTcpNodeRequest, 0, node);
}

FinsBytes FinsTcpFrame(std::span<const std::uint8_t> fins) { return FinsTcpMessage(kFinsTcpFrameSend, 0, fins); }

FinsTcpRead ReadFinsTcp(std::span<const std::uint8_t> message) {
  FinsTcpRead read;
  if (message.size() < kFinsTcpHeaderBytes) return read;
  if (!IsFinsTcp(message)) {
    read.cause = FinsTcpCause::NotFins;
    return read;
  }
  // The size is at least 16 here, so the subtraction cannot wrap. Trailing bytes of a next message
  // also fail this test.
  if (Read32(message, kFinsTcpLengthAt) != message.size() - kFinsTcpCountedFrom) {
    read.cause = FinsTcpCause::WrongLength;
    return read;
  }
  read.command = Read32(message, 8);
  read.error = Read32(message, 12);
  read.body = message.subspan(kFinsTcpHeaderBytes);
  // The command, error and body are filled in even when the cause is Error, so the caller can
  // report them.
  read.cause = read.error != 0 || read.command == kFinsTcpFrameError ? FinsTcpCause::Error : FinsTcpCause::Ok;
  return read;
}

std::optional<FinsTcpNodes> FinsTcpNodesOf(const FinsTcpRead& read) {
  if (read.cause != FinsTcpCause::Ok || read.command != kFinsTcpNodeResponse || read.body.size() != 2 * kNodeBytes) {
    return std::nullopt;
  }
  // Node numbers are one byte in a FINS frame.
  const std::uint32_t client = Read32(read.body, 0);
  const std::uint32_t server = Read32(read.body, kNodeBytes);
  // A larger number is refused, because the casts below would cut 0x101 down to node 1.
  if (client > 0xFF || server > 0xFF) return std::nullopt;
  return FinsTcpNodes{.client = static_cast<std::uint8_t>(client), .server = static_cast<std::uint8_t>(server)};
}

}  // namespace nx::omron
