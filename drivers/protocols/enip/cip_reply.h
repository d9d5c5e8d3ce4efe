// The head every CIP reply starts with (reply service, a reserved byte, the general status and
// the size of the additional status in words, then that status) and the data behind it.
#pragma once

#include <cstdint>
#include <span>

namespace nx::enip {

// A reply's service is the request's with this bit set.
inline constexpr std::uint8_t kReplyBit = 0x80;

// CIP general status codes this system names.
inline constexpr std::uint8_t kStatusSuccess = 0x00;
inline constexpr std::uint8_t kStatusConnectionFailure = 0x01;
inline constexpr std::uint8_t kStatusPartialTransfer = 0x06;
inline constexpr std::uint8_t kStatusServiceNotSupported = 0x08;
inline constexpr std::uint8_t kStatusEmbeddedServiceError = 0x1E;
// Extended status of a connection failure: the connection is in use (a duplicate Forward Open).
inline constexpr std::uint16_t kExtendedConnectionInUse = 0x0100;

struct CipReply {
  std::uint8_t service = 0;
  std::uint8_t generalStatus = 0;
  std::uint8_t extraWords = 0;
  std::uint16_t extendedStatus = 0;    // the first additional status word; 0 when there is none
  std::span<const std::uint8_t> data;  // behind the additional status; points into the reply
};

// False when the reply is shorter than its head or its stated additional status.
bool DecodeCipReply(std::span<const std::uint8_t> reply, CipReply& out);

}  // namespace nx::enip
