/*
 * Carries PCCC over the 28-byte Ethernet header: requests are cut by their length field, connects
 * are answered here, and commands are rearranged by EncapMessage, served by the responder and
 * wrapped by EncapReply. The fault methods edit finished frames in place at fixed offsets.
 */
#include "tests/sim/pccc/encap_device.h"

#include <algorithm>

namespace nx::sim {
namespace {

constexpr std::size_t kHeader = 28;
constexpr std::size_t kPcccHead = 8;  // DST, 5, SRC, 0, CMD, STS, TNS

std::size_t LengthField(std::span<const std::uint8_t> frame) {
  return frame.size() < 4 ? 0 : static_cast<std::size_t>((frame[2] << 8) | frame[3]);
}

void SetLength(Bytes& frame, std::size_t length) {
  frame[2] = static_cast<std::uint8_t>(length >> 8);
  frame[3] = static_cast<std::uint8_t>(length & 0xFF);
}

// Guards the fixed offsets used below: EncapMessage, ShiftSequence and ToOtherStation index
// without further checks, so a frame must pass here first.
bool IsCommand(std::span<const std::uint8_t> frame) { return frame.size() >= kHeader + kPcccHead && frame[1] == 7; }

}  // namespace

Bytes EncapMessage(std::span<const std::uint8_t> frame) {
  const std::span<const std::uint8_t> p = frame.subspan(kHeader);
  // Drops the fixed bytes 5 and 0 and swaps the TNS: 01 02 on the wire becomes 02 01 for the
  // responder.
  Bytes message{p[0], p[2], p[4], p[5], p[7], p[6]};
  message.insert(message.end(), p.begin() + kPcccHead, p.end());
  return message;
}

Bytes EncapReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> message) {
  // Starting from the request's header hands its remaining fields back unchanged; the request must
  // hold at least 28 bytes.
  Bytes reply(request.begin(), request.begin() + kHeader);
  reply[0] = 2;
  if (message.size() < 6) return {};
  const std::uint8_t head[] = {message[0], 5, message[1], 0, message[2], message[3], message[5], message[4]};
  reply.insert(reply.end(), std::begin(head), std::end(head));
  reply.insert(reply.end(), message.begin() + 6, message.end());
  SetLength(reply, reply.size() - kHeader);
  return reply;
}

std::size_t EncapDevice::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < kHeader) return 0;
  // The field counts the bytes after the header: 00 0C gives 28 + 12 = 40, and 0 is returned until
  // all 40 are there.
  const std::size_t length = kHeader + LengthField(input);
  return input.size() >= length ? length : 0;
}

Frames EncapDevice::Answer(std::span<const std::uint8_t> request) {
  if (request.size() < kHeader || request[0] != 1) return {};
  if (request[1] == 1) {
    ++m_connects;
    Bytes reply(request.begin(), request.begin() + kHeader);
    reply[0] = 2;
    std::copy(kConnectionId.begin(), kConnectionId.end(), reply.begin() + 4);
    return {reply};
  }
  if (!IsCommand(request)) return {};
  ++m_commands;
  Frames answer = plc.Answer(EncapMessage(request));
  for (Bytes& frame : answer) frame = EncapReply(request, frame);
  return answer;
}

bool EncapDevice::BreakCheck(Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  // A reply with 8 bytes after its header now claims 9, so a reader that goes by the length waits
  // for a byte that is not in the frame.
  SetLength(frame, LengthField(frame) + 1);
  return true;
}

bool EncapDevice::ShiftSequence(Bytes& frame, int delta) const {
  if (!IsCommand(frame)) return false;
  // Byte 34 is the 28-byte header plus 6, where the TNS starts with its high byte.
  const auto tns = static_cast<std::uint16_t>(((frame[34] << 8) | frame[35]) + delta);
  frame[34] = static_cast<std::uint8_t>(tns >> 8);
  frame[35] = static_cast<std::uint8_t>(tns & 0xFF);
  return true;
}

bool EncapDevice::ToOtherStation(Bytes& frame) const {
  if (!IsCommand(frame)) return false;
  frame[28] = static_cast<std::uint8_t>(frame[28] + 1);
  return true;
}

std::optional<Frames> EncapDevice::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  // A connect or a short frame yields nothing here, as the responder's faults need a PCCC message.
  if (!IsCommand(request)) return std::nullopt;
  std::optional<Frames> answer = plc.AnswerInstead(kind, argument, EncapMessage(request));
  if (answer) {
    for (Bytes& frame : *answer) frame = EncapReply(request, frame);
  }
  return answer;
}

}  // namespace nx::sim
