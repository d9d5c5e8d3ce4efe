// The Toyopuc computer-link commands in their binary form, as the controllers' Ethernet link
// modules carry them over TCP: the read and write commands with and without a program number
// ("ex" number) and of the PC10G bank areas, the multi-point reads, the relay wrapping through up
// to three link modules, and the acceptance of a response against the request it answers.
//
// A request is FT 0x00, RC 0x00, the length LL LH of what follows and the command with its
// operands; a response FT 0x80, RC (0x00 normal, else a device error code follows the length),
// the length, the echoed command and the data. Multi-byte numbers go low byte first. Pure code:
// no framework, socket or clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/common/word_order.h"

namespace nx::toyopuc {

using Bytes = std::vector<std::uint8_t>;

// How the controllers lay out values of more than one byte: low byte and low word first.
inline constexpr protocols::WordOrder kWordOrder{.highByteFirst = false, .lowWordFirst = true};

namespace command {
inline constexpr std::uint8_t kRead = 0x1E;
inline constexpr std::uint8_t kWrite = 0x1F;
inline constexpr std::uint8_t kBitWrite = 0x21;
inline constexpr std::uint8_t kMultiPointRead = 0x22;
inline constexpr std::uint8_t kByteByByteWrite = 0x25;
inline constexpr std::uint8_t kRelay = 0x60;
inline constexpr std::uint8_t kExtendedRead = 0x96;
inline constexpr std::uint8_t kExtendedWrite = 0x97;
inline constexpr std::uint8_t kExtendedMultiPointRead = 0x98;
inline constexpr std::uint8_t kExtendedBitWrite = 0x99;
inline constexpr std::uint8_t kBankRead = 0xC2;
inline constexpr std::uint8_t kBankWrite = 0xC3;
}  // namespace command

inline constexpr std::uint8_t kRequestType = 0x00;
inline constexpr std::uint8_t kResponseType = 0x80;
// The status a relay module sends back ahead of the relayed response.
inline constexpr std::uint8_t kRelayRequestMark = 0x05;
inline constexpr std::uint8_t kRelayPassed = 0x06;
// FT, RC, LL, LH and the command echo of a response.
inline constexpr std::size_t kResponseHead = 5;
// Each relay hop adds this many bytes to a response.
inline constexpr std::size_t kRelayResponseBytes = 8;
inline constexpr std::size_t kMaxRelayHops = 3;
// The link numbers one nibble of the relay's link byte carries.
inline constexpr std::uint8_t kHighestLink = 15;
inline constexpr std::uint8_t kHighestRelayProgram = 3;
// Points of one multi-point read, without and with program numbers.
inline constexpr std::size_t kMaxPoints = 128;
inline constexpr std::size_t kMaxExtendedPoints = 64;
// The most data bytes one read asks for.
inline constexpr std::size_t kMaxReadBytes = 1024;

// The ex number a request carries for a program number: 1 to 3 as they are, 4 (the extended
// areas) as 0, 5 (U) as 8, 6 (the G areas) as 7; 0 for program number 0 (the basic commands).
std::uint8_t ExNumber(std::uint8_t program);

// Where the bytes of a request lie in the controller.
struct MemorySpot {
  std::uint16_t byteAddress = 0;
  std::uint8_t program = 0;  // 0: none, the basic commands
  std::uint16_t bank = 0;    // 0: no bank area (PC10G banks 0x04 to 0x7F)
};

// A read of `count` bytes: 0x1E, 0x96 with a program number, 0xC2 in a bank area.
Bytes ReadFrame(const MemorySpot& spot, std::uint16_t count);
// A write of the bytes: 0x1F, 0x97 with a program number, 0xC3 in a bank area.
Bytes WriteFrame(const MemorySpot& spot, std::span<const std::uint8_t> data);
// The bytes written one point each (0x25: the byte's address and the byte), for values of four
// bytes without a program number.
Bytes ByteByByteWriteFrame(std::uint16_t byteAddress, std::span<const std::uint8_t> data);
// A bit of a bit area: without a program number by its bit address (0x21); with one by its
// byte address and its bit in that byte, 0 to 7 (0x99).
Bytes BitWriteFrame(std::uint16_t bitAddress, bool on);
Bytes ExtendedBitWriteFrame(std::uint8_t program, std::uint16_t byteAddress, unsigned bit, bool on);

// The words at these word addresses (0x22), at most kMaxPoints.
Bytes MultiPointReadFrame(std::span<const std::uint16_t> wordAddresses);
// The words at these byte addresses with their program numbers (0x98), at most
// kMaxExtendedPoints.
struct ProgramPoint {
  std::uint8_t program = 0;
  std::uint16_t byteAddress = 0;
};
Bytes ExtendedMultiPointReadFrame(std::span<const ProgramPoint> points);

// One relay hop of a device ID: the link module's link number and program, and the station
// behind it.
struct RelayHop {
  std::uint8_t link = 0;     // 0 to kHighestLink
  std::uint8_t program = 0;  // 0 to kHighestRelayProgram
  std::uint16_t station = 0;
  bool operator==(const RelayHop&) const = default;
};
// The frame wrapped once for each hop, the last hop innermost: FT and RC kept, the length plus
// 4, the relay command, the link byte (program in the high nibble), the station and 0x05, the
// frame from its length field on, and a 0x00.
Bytes WrapInRelays(Bytes frame, std::span<const RelayHop> hops);

// What answers a request, read from the request as it went.
struct ResponseShape {
  std::size_t hops = 0;
  // Each hop's relay command, link byte and station, which its part of the response echoes.
  std::array<std::array<std::uint8_t, 4>, kMaxRelayHops> hopEcho{};
  std::uint8_t command = 0;
  bool write = false;
  std::size_t dataBytes = 0;  // of a read

  // The whole response's length: the head, a read's data, 8 bytes a hop.
  std::size_t Length() const { return kResponseHead + (write ? 0 : dataBytes) + kRelayResponseBytes * hops; }
};
// Nothing for bytes that are no request of these commands.
std::optional<ResponseShape> ShapeOf(std::span<const std::uint8_t> request);

// Why a response is what it is.
enum class ResponseCause : std::uint8_t {
  // Whole responses.
  Data,            // a read's data
  Written,         // a write's echo
  WrongWriteEcho,  // a write answered with another command's echo: the write failed
  DeviceError,     // RC not 0: the device's error code
  // Responses rejected before they are whole.
  NotResponse,  // FT is not 0x80
  RelayEcho,    // a relay hop that is not the request's
  RelayStatus,  // a relay status other than 0x06
  WrongEcho,    // a read answered with a command that reads nothing
  WrongLength,  // a read's length field that is not the request's
};

struct Response {
  enum class Status : std::uint8_t { NeedMore, Whole, Rejected };
  Status status = Status::NeedMore;
  ResponseCause cause = ResponseCause::Data;
  std::size_t length = 0;  // of the whole response
  std::uint8_t errorCode = 0;
  std::span<const std::uint8_t> data;  // a read's
};

// Reads the response at the start of `bytes` against the shape of its request, as far as the
// bytes go: whole (the last data byte of a read, the echo of a write, the error code), rejected
// as soon as a byte cannot belong to it, or more needed. Bytes behind a whole response are no
// part of it.
Response ReadResponse(std::span<const std::uint8_t> bytes, const ResponseShape& shape);

}  // namespace nx::toyopuc
