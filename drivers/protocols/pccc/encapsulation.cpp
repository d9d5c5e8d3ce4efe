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

std::size_t BodyLength(std::span<const std::uint8_t> header) {
  return header.size() < kLengthOffset + 2 ? 0 : ReadBigEndian(header, kLengthOffset);
}

ServerAnswer ServeRequest(std::span<const std::uint8_t> frame, const ConnectionId& id, const CommandAnswerer& answer) {
  ServerAnswer out;
  if (frame.size() < kHeaderBytes || frame.size() != kHeaderBytes + BodyLength(frame)) {
    out.close = true;
    return out;
  }
  out.reply.assign(frame.begin(), frame.begin() + kHeaderBytes);
  out.reply[0] = kReplyMode;
  if (frame[1] == kConnectSubmode) {
    // The header alone, whatever body the request carried.
    std::copy(id.begin(), id.end(), out.reply.begin() + 4);
    out.reply[kLengthOffset] = 0;
    out.reply[kLengthOffset + 1] = 0;
    return out;
  }
  const std::size_t length = BodyLength(frame);
  if (length > kMaxRequestBodyBytes || length < kMinRequestBodyBytes) {
    out.close = true;
    return out;
  }
  const std::span<const std::uint8_t> body = frame.subspan(kHeaderBytes);
  const auto address = static_cast<std::uint16_t>(body[8] | (body[9] << 8));
  const plc2::Answer answered = answer(body[4], address, body.subspan(kMinRequestBodyBytes));
  // DST and SRC exchanged; CMD with the reply bit, STS, the TNS as it came.
  const std::uint8_t head[] = {body[2],      body[1], body[0], body[3], static_cast<std::uint8_t>(body[4] | 0x40),
                               answered.sts, body[6], body[7]};
  out.reply.insert(out.reply.end(), std::begin(head), std::end(head));
  out.reply.insert(out.reply.end(), answered.data.begin(), answered.data.end());
  const std::size_t replyLength = out.reply.size() - kHeaderBytes;
  out.reply[kLengthOffset] = static_cast<std::uint8_t>(replyLength >> 8);
  out.reply[kLengthOffset + 1] = static_cast<std::uint8_t>(replyLength & 0xFF);
  return out;
}

}  // namespace nx::pccc::encap
