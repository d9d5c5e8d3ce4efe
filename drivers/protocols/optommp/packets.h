// The memory map's packets, laid out as asynchronous serial-bus packets (all fields most
// significant byte first): read block, write block and write quadlet requests, each with a
// transaction label of 1 to 63, and the check of a response against its request: its label,
// its transaction code, a read's data length, and the response code it carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::optommp {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kHeaderBytes = 16;
inline constexpr std::size_t kWriteResponseBytes = 12;
inline constexpr std::uint8_t kLastLabel = 63;
// The largest block a read asks for: the read buffer of a block.
inline constexpr std::size_t kMaxReadBytes = 1024;
// Response code 4: the unit was powered up and waits for its power-up clear.
inline constexpr std::uint8_t kPowerUpClearExpected = 4;

enum class Transaction : std::uint8_t { ReadBlock, WriteBlock, WriteQuadlet };

struct Request {
  Transaction kind = Transaction::ReadBlock;
  std::uint8_t label = 1;
  std::uint32_t address = 0;
  std::uint16_t length = 0;  // bytes a read asks for
  Bytes data;                // a block write's bytes, or the 4 bytes of a quadlet
};

// The label after `label`: 1 to 63 and then 1 again.
std::uint8_t NextLabel(std::uint8_t label);

Bytes Encode(const Request& request);
// The power-up clear: quadlet 1 written to its address.
Request PowerUpClear(std::uint8_t label);

// The length of the response a request gets when it succeeds.
std::size_t ResponseBytes(const Request& request);

enum class ResponseCause : std::uint8_t {
  Ok,         // the response of the request, with its code and data
  Short,      // fewer bytes than its header
  Foreign,    // another label, or a code byte that belongs to no response of a request
  WrongCode,  // another transaction code than the request's response
  BadLength,  // a read response whose data length is not the request's
};

struct Response {
  ResponseCause cause = ResponseCause::Short;
  std::uint8_t code = 0;               // the response code (0: complete)
  std::span<const std::uint8_t> data;  // a good read's data
};

Response CheckResponse(const Request& request, std::span<const std::uint8_t> frame);

// The simulator's side: a request read from its bytes, and responses to it.
struct IncomingRequest {
  Transaction kind = Transaction::ReadBlock;
  std::uint8_t label = 0;
  std::uint32_t address = 0;
  std::uint16_t length = 0;
  std::span<const std::uint8_t> data;
};
// The length of the request at the head of `bytes` (0 while its header is not whole).
std::size_t RequestBytes(std::span<const std::uint8_t> bytes);
// A whole request; false for a transaction code of no request.
bool ReadRequest(std::span<const std::uint8_t> bytes, IncomingRequest& request);
// A read's response: its 16-byte header and, with code 0, the data.
Bytes ReadResponse(std::uint8_t label, std::uint8_t code, std::span<const std::uint8_t> data);
Bytes WriteResponse(std::uint8_t label, std::uint8_t code);

}  // namespace nx::protocols::optommp
