#include "drivers/protocols/ti505/transparent_byte_frames.h"

#include <algorithm>

namespace nx::ti505 {
namespace {

constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kCodeAt = 3;
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kChecksumBytes = 2;

unsigned Fold(unsigned sum) { return sum > 0xFF ? (sum & 0xFF) + (sum >> 8) : sum; }

}  // namespace

std::array<std::uint8_t, 2> ComputeTransparentByteChecksum(std::span<const std::uint8_t> bytes) {
  unsigned a = 0;
  unsigned b = 0;
  for (const std::uint8_t byte : bytes) {
    a = Fold(a + byte);
    b = Fold(b + a);
  }
  return {static_cast<std::uint8_t>(~Fold(a + b) & 0xFF), static_cast<std::uint8_t>(b)};
}

std::vector<std::uint8_t> TransparentByteFrame(std::uint8_t code, std::span<const std::uint8_t> body) {
  const std::size_t length = kHeaderBytes + body.size() + kChecksumBytes;
  if (length > kMaxTransparentByteFrame) return {};
  std::vector<std::uint8_t> frame{kTransparentByteStart, 0x00, static_cast<std::uint8_t>(length), code};
  frame.insert(frame.end(), body.begin(), body.end());
  const auto checksum = ComputeTransparentByteChecksum(frame);
  frame.insert(frame.end(), checksum.begin(), checksum.end());
  return frame;
}

void TransparentByteReplyAssembler::Reset() {
  m_count = 0;
  m_expected = 0;
}

ReplyFeed TransparentByteReplyAssembler::Take(std::uint8_t byte) {
  if (m_count == 0 && byte != kTransparentByteStart) return ReplyFeed::Pending;
  if (m_count >= m_frame.size()) return ReplyFeed::Pending;
  m_frame[m_count++] = byte;
  if (m_count == kLengthAt + 1) m_expected = byte;
  // A length too short for the header is whole at once: the judge refuses it.
  if (m_count > kLengthAt && m_count >= std::max<std::size_t>(m_expected, kLengthAt + 1)) return ReplyFeed::Whole;
  return ReplyFeed::Pending;
}

Ti505Reply JudgeTransparentByteReply(const TransparentByteReplyAssembler& reply, std::uint8_t code,
                                     std::size_t dataBytes) {
  Ti505Reply judged;
  const std::span<const std::uint8_t> frame = reply.Frame();
  if (frame.size() < kMinTransparentByteFrame || frame[kLengthAt] != frame.size()) return judged;
  const std::span<const std::uint8_t> summed = frame.first(frame.size() - kChecksumBytes);
  const auto checksum = ComputeTransparentByteChecksum(summed);
  if (!std::equal(checksum.begin(), checksum.end(), frame.end() - kChecksumBytes)) return judged;
  const std::span<const std::uint8_t> payload = summed.subspan(kHeaderBytes);

  if (frame[kCodeAt] == kErrorReplyCode) {
    if (payload.empty()) return judged;
    judged.kind = Ti505Reply::Kind::Error;
    judged.errorCode = payload[0];
    return judged;
  }
  if (frame[kCodeAt] != code || payload.size() != dataBytes) return judged;
  judged.kind = Ti505Reply::Kind::Good;
  judged.data.assign(payload.begin(), payload.end());
  return judged;
}

}  // namespace nx::ti505
