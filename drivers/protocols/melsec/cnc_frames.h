// The framed request/response protocol of Mitsubishi CNCs over UDP: a batch read (0401), a batch
// word write (1401) and a one-bit write (1402) of device memory, addressed from a source network
// and station to a destination network and station, each carrying an 8-bit transaction ID. The
// device codes are those of the MC protocol's 3E frames. A frame is 21 bytes of head plus the
// count in its length field (offsets 19-20), so a datagram burst is cut into frames by that
// field. Pure code: no framework, socket or clock. Multi-byte numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::melsec {

using CncBytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kCncHead = 21;
inline constexpr std::size_t kCncLengthAt = 19;
inline constexpr std::size_t kCncReadBytes = 35;
inline constexpr std::size_t kCncBitWriteBytes = 43;
// A response up to its error code and data: the shortest frame worth checking.
inline constexpr std::size_t kCncResponseHead = 29;
inline constexpr std::size_t kCncMaxFrame = 2048;

// Who sends a request and who answers it.
struct CncRoute {
  std::uint8_t sourceNetwork = 1;
  std::uint8_t sourceStation = 1;
  std::uint8_t destinationNetwork = 1;
  std::uint8_t destinationStation = 2;
};

// What a request waits for: its route and transaction ID answered, and the whole length.
struct CncExpectation {
  CncRoute route;
  std::uint8_t transaction = 0;
  std::size_t length = 0;
};

struct CncRequest {
  CncBytes bytes;
  CncExpectation expect;
};

// A read of `points` (bits of a bit device, words of the others) from `head`; its response
// carries `dataBytes` bytes of data.
CncRequest CncRead(const CncRoute& route, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t head,
                   std::uint16_t points, std::size_t dataBytes);
// A write of `data` as `points` words from `head`.
CncRequest CncWordWrite(const CncRoute& route, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t head,
                        std::uint16_t points, std::span<const std::uint8_t> data);
// A write of one bit of a bit device.
CncRequest CncBitWrite(const CncRoute& route, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t number,
                       bool on);

enum class CncCause : std::uint8_t {
  Ok,
  Framing,           // not a response to this route, or not of the length asked for
  WrongTransaction,  // another request's response
  DeviceError,       // a non-zero error code
};

struct CncResponse {
  CncCause cause = CncCause::Framing;
  std::uint16_t errorCode = 0;
  std::span<const std::uint8_t> data;  // a read's data (Ok)
};

// Checks one frame against its request's expectation.
CncResponse CheckCncResponse(const CncExpectation& expect, std::span<const std::uint8_t> frame);

}  // namespace nx::melsec
