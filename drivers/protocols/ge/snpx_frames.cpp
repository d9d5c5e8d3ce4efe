#include "drivers/protocols/ge/snpx_frames.h"

#include <algorithm>

#include "drivers/protocols/ge/snp_frames.h"

namespace nx::protocols::ge {
namespace {

constexpr std::size_t kIdBytes = 8;

std::uint16_t WordAt(std::span<const std::uint8_t> frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}

void PutWord(SnpxMessage& m, std::size_t at, std::uint16_t value) {
  m[at] = static_cast<std::uint8_t>(value & 0xFF);
  m[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

SnpxMessage Sealed(SnpxMessage m) {
  m[0] = kSnpEsc;
  m[1] = 'X';
  m[18] = kSnpEtb;
  m[23] = SnpBlockCheck(std::span(m).first(23));
  return m;
}

}  // namespace

SnpxMessage BuildSnpxBroadcastAttach() {
  SnpxMessage m{};
  std::fill_n(m.begin() + 2, kIdBytes, 0xFF);
  return Sealed(m);
}

SnpxMessage BuildSnpxRequest(std::u16string_view deviceId, const SnpxRequest& request) {
  SnpxMessage m{};
  PutSnpId(std::span(m).subspan<2, kIdBytes>(), deviceId);
  m[10] = request.code;
  m[11] = request.selector;
  PutWord(m, 12, request.offset);
  PutWord(m, 14, request.length);
  m[16] = request.shortData[0];
  m[17] = request.shortData[1];
  if (request.textData != 0) {
    m[19] = 'T';
    PutWord(m, 20, static_cast<std::uint16_t>(request.textData + kSnpTextOverhead));
  }
  return Sealed(m);
}

std::optional<std::size_t> SnpxReplyLength(std::span<const std::uint8_t> head, std::size_t capacity) {
  if (head.size() < kSnpxReplyHeadBytes) return std::nullopt;
  const std::size_t length = std::size_t{WordAt(head, 7)} + kSnpxReplyOverhead;
  if (length > capacity) return std::nullopt;
  return length;
}

SnpxReply ParseSnpxReply(std::span<const std::uint8_t> frame) {
  SnpxReply reply;
  const auto length = SnpxReplyLength(frame, frame.size());
  if (!length || *length != frame.size()) return reply;
  if (frame.back() != SnpBlockCheck(frame.first(frame.size() - 1))) return reply;
  if (frame[1] != 'X' && frame[1] != 'x') return reply;
  reply.kind = frame[1] == 'X' ? SnpxReplyKind::Final : SnpxReplyKind::GoAhead;
  reply.code = frame[2];
  reply.status = WordAt(frame, 5);
  reply.data = frame.subspan(kSnpxReplyHeadBytes, WordAt(frame, 7));
  return reply;
}

}  // namespace nx::protocols::ge
