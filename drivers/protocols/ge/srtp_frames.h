// The SRTP frames of GE controllers on Ethernet: every message starts with a 56-byte header,
// whose sequence number (bytes 2-3) ties a reply to its request. A connection opens with two
// start-up exchanges; then a request reads or writes memory, task memory (P, with the program
// name) or program-block memory (L, with the program and block names in a trailing block), or
// reads a system variable. A reply carries its data in the header (mailbox type 0xD4), behind
// it (0x94, bytes 4-5 counting it) or is an error (any other type) with a major and a minor
// status. Pure code: no socket or clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::protocols::ge {

inline constexpr std::size_t kSrtpHeaderBytes = 56;
inline constexpr std::uint16_t kSrtpDefaultPort = 18245;
// A request's header and data, and again its trailing block, stay within this.
inline constexpr std::size_t kSrtpMaxRequestBytes = 3172;
// The most data a reply carries behind its header.
inline constexpr std::size_t kSrtpMaxReplyData = 4096;
// A reply's data in its header starts here and runs to the header's end.
inline constexpr std::size_t kSrtpHeaderDataOffset = 44;
inline constexpr std::size_t kSrtpHeaderDataBytes = kSrtpHeaderBytes - kSrtpHeaderDataOffset;
// The data of a discrete write that travels in the header (devices with the "A" flag).
inline constexpr std::size_t kSrtpInlineWriteBytes = 8;

// The first byte of the start-up frame: the classic and the newer message form.
inline constexpr std::uint8_t kSrtpStartUpClassic = 0x02;
inline constexpr std::uint8_t kSrtpStartUpNew = 0x08;

// Service codes of the system-variable reads.
inline constexpr std::uint8_t kSrtpShortStatus = 0x01;
inline constexpr std::uint8_t kSrtpTimeAndDate = 0x25;
// The short status reply keeps 6 bytes of its data in the header, at this offset.
inline constexpr std::size_t kSrtpShortStatusHeadOffset = 50;
inline constexpr std::size_t kSrtpShortStatusHeadBytes = 6;
inline constexpr std::size_t kSrtpTimeAndDateBytes = 7;

// The status a failed request reports when the controller's published table changed.
inline constexpr std::uint16_t kSrtpStaleTableStatus = 0x0571;

using SrtpHeader = std::array<std::uint8_t, kSrtpHeaderBytes>;
using SrtpFrame = std::vector<std::uint8_t>;
using SrtpName = std::array<std::uint8_t, 8>;  // ANSI, zero-padded

// The first start-up frame: 56 zero bytes; its reply starts with 0x01.
SrtpHeader BuildSrtpHello();
// The second: `type` is kSrtpStartUpClassic or kSrtpStartUpNew; its reply starts with 0x03.
SrtpHeader BuildSrtpStartUp(std::uint8_t type);
bool IsSrtpHelloReply(std::span<const std::uint8_t> frame);
bool IsSrtpStartUpReply(std::span<const std::uint8_t> frame);

// The sequence number of bytes 2-3 (little-endian); none in a frame shorter than a header.
void SetSrtpSequence(std::span<std::uint8_t> frame, std::uint16_t sequence);
std::optional<std::uint16_t> SrtpSequence(std::span<const std::uint8_t> frame);

enum class SrtpMemory : std::uint8_t {
  Plain,    // discrete and word memory but P and L
  Program,  // P, the program's task memory
  Block,    // L, a program block's memory
};

struct SrtpNames {
  SrtpName program{};
  SrtpName block{};
};

// `start` and `length` are in the selector's units: bits, bytes or registers.
struct SrtpRead {
  SrtpMemory memory = SrtpMemory::Plain;
  std::uint8_t selector = 0;
  std::uint16_t start = 0;
  std::uint16_t length = 0;
};
SrtpFrame BuildSrtpRead(const SrtpRead& read, const SrtpNames& names);
SrtpFrame BuildSrtpSystemRead(std::uint8_t service);

struct SrtpWrite {
  SrtpMemory memory = SrtpMemory::Plain;
  std::uint8_t selector = 0;
  std::uint16_t start = 0;
  std::uint16_t length = 0;
  std::span<const std::uint8_t> data;
  // A discrete write of a device with the "A" flag: its data in the header, where it fits.
  bool dataInHeader = false;
};
// None when the data would pass the largest request.
std::optional<SrtpFrame> BuildSrtpWrite(const SrtpWrite& write, const SrtpNames& names);

// The whole length of a reply once its header is in: the header, and the data that bytes 4-5
// count when byte 31 is 0x94. None while the header is short, or when the data would pass
// `maxData`.
enum class SrtpLength : std::uint8_t { NeedMore, Whole, TooLong };
struct SrtpFrameLength {
  SrtpLength status = SrtpLength::NeedMore;
  std::size_t length = 0;  // of the whole frame, also when too long
};
SrtpFrameLength MeasureSrtpReply(std::span<const std::uint8_t> head, std::size_t maxData = kSrtpMaxReplyData);

enum class SrtpReplyKind : std::uint8_t {
  NotAReply,    // short, or byte 0 is not 0x03
  InHeader,     // 0xD4: the data is in the header
  DataFollows,  // 0x94
  Error,        // any other mailbox type; 0xD1 is the usual one
};
enum class SrtpErrorAction : std::uint8_t {
  Retry,       // major status 0x07: the request goes again while attempts remain
  StaleTable,  // 0x05 with 0x6F or 0x71: the published table changed; no further attempts
  Status,      // any other: the status is reported; no further attempts
};
struct SrtpReply {
  SrtpReplyKind kind = SrtpReplyKind::NotAReply;
  std::uint16_t sequence = 0;
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
  std::span<const std::uint8_t> header;
  std::span<const std::uint8_t> following;  // the data behind the header (DataFollows)

  std::uint16_t Status() const { return static_cast<std::uint16_t>(major << 8 | minor); }
  SrtpErrorAction ErrorAction() const;
};
// A whole reply frame as MeasureSrtpReply cut it; one whose data length disagrees with the
// frame is NotAReply.
SrtpReply ParseSrtpReply(std::span<const std::uint8_t> frame);

// The data a read's reply carries: from the header (all 12 bytes it can hold), or behind it;
// the short status reply's 6 bytes of the header come first.
std::vector<std::uint8_t> SrtpReplyData(const SrtpReply& reply, bool shortStatus);

}  // namespace nx::protocols::ge
