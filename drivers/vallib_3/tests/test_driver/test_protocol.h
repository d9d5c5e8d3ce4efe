// The wire protocol of the test driver and of the device that answers it in tests: small
// binary frames, little-endian.
//
//   read request   'R' unit start(2) count(1)      reply 'r' unit count(1) count x value(2)
//   write request  'W' unit address(2) value(2)    reply 'w' unit address(2)
//   refusal        0xEE unit function(1)           (the device refuses the address)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/win/types.h"

namespace test_driver {

inline constexpr BYTE kReadRequest = 'R';
inline constexpr BYTE kReadReply = 'r';
inline constexpr BYTE kWriteRequest = 'W';
inline constexpr BYTE kWriteReply = 'w';
inline constexpr BYTE kRefusal = 0xEE;

inline constexpr WORD kMaxRegister = 999;
inline constexpr int kRegistersPerBlock = 16;
inline constexpr std::size_t kMaxReadCount = 255;
inline constexpr std::size_t kMaxFrameLength = 3 + 2 * kMaxReadCount;

using Frame = std::vector<BYTE>;

struct Request {
  BYTE function = 0;  // kReadRequest or kWriteRequest
  BYTE unit = 0;
  WORD address = 0;  // the first register
  BYTE count = 1;    // registers read (1 for a write)
  WORD value = 0;    // the value written
};

Frame EncodeRequest(const Request& request);
// Nothing for a frame that is no complete, well-formed request.
std::optional<Request> DecodeRequest(std::span<const BYTE> frame);

Frame ReadReply(BYTE unit, std::span<const WORD> values);
Frame WriteReply(BYTE unit, WORD address);
Frame Refusal(BYTE unit, BYTE function);

// The length of the reply whose first bytes are `head`; 0 while more bytes are needed to
// tell, -1 when the first byte starts no reply.
int ReplyLength(std::span<const BYTE> head);

enum class ReplyCheck { Ok, Refused, WrongUnit, WrongFunction, WrongCount, WrongAddress };

// Whether a complete reply answers the request.
ReplyCheck CheckReply(std::span<const BYTE> reply, const Request& request);

// The n-th register value of a checked read reply.
WORD ReplyValue(std::span<const BYTE> reply, std::size_t n);

}  // namespace test_driver
