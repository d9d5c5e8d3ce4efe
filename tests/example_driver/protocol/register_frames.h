// The register protocol of the example drivers, pure frames: a master reads or writes up to
// 120 16-bit registers of a station; the station answers with its status and, for a read, the
// registers' bytes, high byte first. Every frame starts with 0x7E and ends with the 8-bit sum
// of the bytes between the two.
//
//   request  7E station sequence function(03 read | 10 write) address(hi lo) count [data] sum
//   reply    7E station sequence status(00, or the refusal) byte-count [data] sum
//
// A real driver's protocol lives in drivers/protocols/<protocol>, framework-free, so that the
// codec, the driver and the fuzz targets run the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::example {

inline constexpr std::uint8_t kStart = 0x7E;
inline constexpr std::uint8_t kReadRegisters = 0x03;
inline constexpr std::uint8_t kWriteRegisters = 0x10;
inline constexpr std::uint8_t kMaxRegisters = 120;
// The station's refusals.
inline constexpr std::uint8_t kStatusOk = 0x00;
inline constexpr std::uint8_t kStatusBadAddress = 0x02;
// A reply's head: start, station, sequence, status, byte count; then the data and the sum.
inline constexpr std::size_t kReplyHead = 5;
inline constexpr std::size_t kRequestHead = 7;
inline constexpr std::size_t kMaxFrame = kRequestHead + 2 * kMaxRegisters + 1;

using Bytes = std::vector<std::uint8_t>;

struct RegisterRequest {
  std::uint8_t station = 0;
  std::uint8_t sequence = 0;
  bool write = false;
  std::uint16_t address = 0;
  std::uint8_t count = 0;  // registers
  Bytes data = {};         // a write's, 2 bytes a register
};

Bytes EncodeRequest(const RegisterRequest& request);
// A request as the station reads it; nothing for a frame that is no whole, good request.
std::optional<RegisterRequest> DecodeRequest(std::span<const std::uint8_t> frame);
// The length of the whole request at the head of `bytes` once its head has come.
std::optional<std::size_t> RequestLength(std::span<const std::uint8_t> bytes);

Bytes EncodeReply(std::uint8_t station, std::uint8_t sequence, std::uint8_t status, std::span<const std::uint8_t> data);
// The 8-bit sum the frame ends with, over the bytes between its start and its sum.
std::uint8_t SumOf(std::span<const std::uint8_t> frame);

// Why a reply does or does not answer its request.
enum class ReplyCause : std::uint8_t {
  Ok,
  Refused,        // a good reply with the station's refusal in `status`
  Short,          // shorter than its head or its byte count says
  BadStart,       // no 0x7E first
  BadSum,         // the sum disagrees
  WrongStation,   // another station's
  WrongSequence,  // another request's
  BadCount,       // a read's byte count is not twice its registers, or a write's not 0
};

struct RegisterReply {
  ReplyCause cause = ReplyCause::Short;
  std::uint8_t status = kStatusOk;
  std::span<const std::uint8_t> data = {};  // a read's registers, within the frame
};

// Checks a whole reply frame against its request: the start, the sum, then the station and
// sequence, then the status and the count; a read's data only once all of it holds.
RegisterReply CheckReply(const RegisterRequest& request, std::span<const std::uint8_t> frame);

}  // namespace nx::example
