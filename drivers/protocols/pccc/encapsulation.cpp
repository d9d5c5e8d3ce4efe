#include "drivers/protocols/pccc/encapsulation.h"

#include <algorithm>

#include "drivers/protocols/pccc/messages.h"

namespace nx::pccc::encap {
namespace {

constexpr std::uint8_t kReplyCommand = kCommand | 0x40;
constexpr std::size_t kConnectContext = 12;

void PutLength(std::vector<std::uint8_t>& frame) {
  const std::size_t length = frame.size() - kHeaderBytes;
  frame[kLengthOffset] = static_cast<std::uint8_t>(length >> 8);
  frame[kLengthOffset + 1] = static_cast<std::uint8_t>(length & 0xFF);
}

std::uint16_t ReadBigEndian(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

}  // namespace

std::vector<std::uint8_t> BuildConnectRequest() {
  std::vector<std::uint8_t> frame(kHeaderBytes, 0);
  frame[0] = kRequestMode;
  frame[1] = kConnectSubmode;
  frame[kConnectContext + 1] = 4;
  frame[kConnectContext + 3] = 5;
  return frame;
}

std::vector<std::uint8_t> BuildCommand(const ConnectionId& id, std::span<const std::uint8_t> message) {
  if (message.size() < kHeaderLength || message.size() + 2 > kMaxBodyBytes) return {};
  std::vector<std::uint8_t> frame(kHeaderBytes, 0);
  frame[0] = kRequestMode;
  frame[1] = kCommandSubmode;
  std::copy(id.begin(), id.end(), frame.begin() + 4);
  // DST, 5, SRC, 0, CMD, STS, then the TNS high byte first.
  const std::uint8_t head[] = {message[0], 0x05, message[1], 0x00, message[2], message[3], message[5], message[4]};
  frame.insert(frame.end(), std::begin(head), std::end(head));
  frame.insert(frame.end(), message.begin() + kHeaderLength, message.end());
  PutLength(frame);
  return frame;
}

std::optional<ConnectionId> ConnectReplyId(std::span<const std::uint8_t> reply) {
  if (reply.size() != kHeaderBytes || reply[0] != kReplyMode || reply[1] != kConnectSubmode) return std::nullopt;
  ConnectionId id{};
  std::copy(reply.begin() + 4, reply.begin() + 8, id.begin());
  return id;
}

std::optional<std::uint16_t> FrameTns(std::span<const std::uint8_t> frame) {
  if (frame.size() < kReplyHeadBytes) return std::nullopt;
  return ReadBigEndian(frame, kTnsOffset);
}

CommandReply CheckCommandReply(std::span<const std::uint8_t> reply, std::uint16_t tns, std::uint16_t counter,
                               std::size_t expectedBytes) {
  CommandReply out;
  if (reply.size() < kReplyHeadBytes || reply[0] != kReplyMode || reply[1] != kCommandSubmode) return out;
  const std::uint16_t replyTns = ReadBigEndian(reply, kTnsOffset);
  if (replyTns != tns) {
    if (replyTns < counter) out.kind = ReplyKind::Late;
    return out;
  }
  if (reply[32] != kReplyCommand) return out;
  if (reply[33] != 0) {
    out.kind = ReplyKind::Status;
    out.sts = reply[33];
    out.extSts = reply.size() > kReplyHeadBytes ? reply[kReplyHeadBytes] : std::uint8_t{0};
    return out;
  }
  if (ReadBigEndian(reply, kLengthOffset) != expectedBytes + 8 || reply.size() != expectedBytes + kReplyHeadBytes) {
    return out;
  }
  out.kind = ReplyKind::Good;
  out.data = reply.subspan(kReplyHeadBytes);
  return out;
}

}  // namespace nx::pccc::encap
