// Frames of the Ethernet host protocol of DirectLOGIC Ethernet modules, carried one to a UDP
// datagram: a 9-byte header ("HAP", the sequence number, the CRC-16/XMODEM and the length of the
// command block, all little-endian) and the command block. A master reads and writes a block of
// V-memory words or sets and clears one bit; the module answers a request with an acknowledge and
// then a response holding the error word and, for a read, the data. Pure code: no socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::koyo {

inline constexpr std::size_t kEcomHeaderLength = 9;
inline constexpr std::size_t kMaxEcomDatagram = 512;
inline constexpr std::uint16_t kEcomDefaultPort = 28784;
// A request names one of two commands; its replies name it again.
inline constexpr std::uint8_t kEcomBlockCommand = 0x19;
inline constexpr std::uint8_t kEcomBitCommand = 0x1A;
// The one-byte count of a block transfer.
inline constexpr std::size_t kMaxEcomBlockBytes = 255;
inline constexpr std::size_t kEcomAcknowledgeLength = 15;

std::uint16_t EcomCrc(std::span<const std::uint8_t> bytes);

// The sequence number of any frame; nullopt when it is shorter than a header or lacks "HAP".
std::optional<std::uint16_t> EcomSequence(std::span<const std::uint8_t> frame);

// A read of `byteCount` bytes, asked for as the next even count (2 to 254), from `wordAddress`;
// empty when the count is out of range.
std::vector<std::uint8_t> EcomRead(std::uint16_t sequence, std::uint16_t wordAddress, std::size_t byteCount);
// A write of `data` (1 to kMaxEcomBlockBytes bytes) from `wordAddress`; empty when out of range.
std::vector<std::uint8_t> EcomBlockWrite(std::uint16_t sequence, std::uint16_t wordAddress,
                                         std::span<const std::uint8_t> data);
// Sets or clears the bit at `bitAddress` (area bit code plus bit number).
std::vector<std::uint8_t> EcomBitWrite(std::uint16_t sequence, bool set, std::uint16_t bitAddress);

// What a module was asked, as it reads a request.
struct EcomRequest {
  enum class Kind : std::uint8_t { Read, BlockWrite, BitWrite };
  Kind kind = Kind::Read;
  std::uint16_t sequence = 0;
  std::uint16_t address = 0;           // the word address, or the bit address of a bit write
  std::size_t byteCount = 0;           // a block's count
  bool set = false;                    // a bit write sets (else clears) the bit
  std::span<const std::uint8_t> data;  // a block write's data, inside the request
};

// False when `frame` is no well-formed request (header, CRC, length, fixed bytes, check byte).
bool ParseEcomRequest(std::span<const std::uint8_t> frame, EcomRequest& request);

// The command code a request's replies must name.
std::uint8_t EcomCommandOf(std::span<const std::uint8_t> request);

struct EcomReply {
  enum class Kind : std::uint8_t { Acknowledge, Response };
  Kind kind = Kind::Acknowledge;
  std::uint16_t sequence = 0;
  std::uint8_t command = 0;
  std::uint16_t error = 0;             // 0 = success
  std::span<const std::uint8_t> data;  // a response's data, inside the datagram
};

enum class EcomReplyCheck : std::uint8_t {
  Good,
  BadHeader,  // short, no "HAP", a length beyond the datagram or too short for its fields
  BadCrc,
  BadKind,  // neither acknowledge nor response, or an acknowledge of the wrong length
};

// Checks a datagram from the module; the sequence number and command are for the caller to match.
EcomReplyCheck ParseEcomReply(std::span<const std::uint8_t> datagram, EcomReply& reply);

std::vector<std::uint8_t> EcomAcknowledge(std::uint16_t sequence, std::uint8_t command, std::uint16_t error);
std::vector<std::uint8_t> EcomResponse(std::uint16_t sequence, std::uint8_t command, std::uint16_t error,
                                       std::span<const std::uint8_t> data);

}  // namespace nx::koyo
