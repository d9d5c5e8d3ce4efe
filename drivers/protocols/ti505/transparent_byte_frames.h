// Transparent Byte, the binary framing of the 505 serial protocol: '?' (0x3F), 0x00, the
// frame's length in bytes (its checksum included), the request code, the request's bytes and a
// two-byte checksum of two running sums. The controller answers in the same form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/ti505/reply.h"

namespace nx::ti505 {

inline constexpr std::uint8_t kTransparentByteStart = 0x3F;
// The longest frame the one-byte length can give; the shortest is start, zero, length, code
// and the checksum.
inline constexpr std::size_t kMaxTransparentByteFrame = 255;
inline constexpr std::size_t kMinTransparentByteFrame = 6;

// Two sums A and B from 0: for every byte A += byte, B += A, each folded back into eight bits
// (low byte plus high byte) when it passes 255. The first byte is the one's complement of A + B
// folded the same way, the second is B.
std::array<std::uint8_t, 2> ComputeTransparentByteChecksum(std::span<const std::uint8_t> bytes);

// The request of `code` with `body`; empty when it would be longer than
// kMaxTransparentByteFrame.
std::vector<std::uint8_t> TransparentByteFrame(std::uint8_t code, std::span<const std::uint8_t> body);

// Collects a reply: bytes before '?' are dropped; the third byte gives the length, and the
// reply is whole when that many bytes have come.
class TransparentByteReplyAssembler {
 public:
  void Reset();
  ReplyFeed Take(std::uint8_t byte);
  std::span<const std::uint8_t> Frame() const { return {m_frame.data(), m_count}; }

 private:
  std::array<std::uint8_t, kMaxTransparentByteFrame> m_frame{};
  std::size_t m_count = 0;
  std::size_t m_expected = 0;
};

// Judges an assembled reply to a request of `code` that reads `dataBytes` bytes (0 for a
// write).
Ti505Reply JudgeTransparentByteReply(const TransparentByteReplyAssembler& reply, std::uint8_t code,
                                     std::size_t dataBytes);

}  // namespace nx::ti505
