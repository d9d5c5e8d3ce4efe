// The SNPX frames of the GE Series 90 serial protocol: the broadcast attach and the 24-byte X
// requests addressed to one controller by its ID, and the replies that carry their own length.
// The text buffer and the block check are SNP's (snp_frames.h). Pure code: no port or clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx::protocols::ge {

inline constexpr std::size_t kSnpxMessageBytes = 24;
inline constexpr std::size_t kSnpxReplyHeadBytes = 9;  // up to the data length
inline constexpr std::size_t kSnpxReplyOverhead = 15;  // a reply is its data length + 15
inline constexpr std::size_t kSnpxMaxTextData = 248;
inline constexpr std::uint16_t kSnpxInvalidRequest = 0x040F;

enum SnpxRequestCode : std::uint8_t { kSnpxRead = 1, kSnpxWrite = 2 };

using SnpxMessage = std::array<std::uint8_t, kSnpxMessageBytes>;

SnpxMessage BuildSnpxBroadcastAttach();

struct SnpxRequest {
  std::uint8_t code = kSnpxRead;
  std::uint8_t selector = 0;
  std::uint16_t offset = 0;  // in the selector's unit: bits, bytes or registers
  std::uint16_t length = 0;
  std::array<std::uint8_t, 2> shortData{};
  std::uint16_t textData = 0;  // bytes of a text buffer that follows; 0: none
};
// The device ID goes as at most 8 characters (a character above 0xFF as '?').
SnpxMessage BuildSnpxRequest(std::u16string_view deviceId, const SnpxRequest& request);

// The whole length of a reply whose first 9 bytes are in; none when it would not fit
// `capacity` bytes.
std::optional<std::size_t> SnpxReplyLength(std::span<const std::uint8_t> head, std::size_t capacity);

enum class SnpxReplyKind : std::uint8_t { Final, GoAhead, BadFrame };
struct SnpxReply {
  SnpxReplyKind kind = SnpxReplyKind::BadFrame;
  std::uint8_t code = 0;  // 0x81 read reply, 0x82 write reply or go-ahead
  std::uint16_t status = 0;
  std::span<const std::uint8_t> data;
};
// A whole reply: its length as its head gives it, 'X' or 'x', and its check code.
SnpxReply ParseSnpxReply(std::span<const std::uint8_t> frame);

}  // namespace nx::protocols::ge
