// DF1 link frames around PCCC messages: full duplex (DLE STX message DLE ETX check), the
// half-duplex master's (DLE SOH STN DLE STX message DLE ETX check), polls (DLE ENQ STN BCC) and
// the two-byte control sequences. The check is a BCC (the byte that makes the sum 0) or a CRC-16
// (reflected 0xA001 from 0, low byte first); a data byte 0x10 is sent twice, the check bytes
// never. Builders write into the caller's buffer, so a link allocates nothing per request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::pccc {

namespace df1 {
inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kSoh = 0x01;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
}  // namespace df1

inline constexpr std::array<std::uint8_t, 2> kDleAck{df1::kDle, df1::kAck};
inline constexpr std::array<std::uint8_t, 2> kDleNak{df1::kDle, df1::kNak};
inline constexpr std::array<std::uint8_t, 2> kDleEnq{df1::kDle, df1::kEnq};
inline constexpr std::array<std::uint8_t, 2> kDleEot{df1::kDle, df1::kEot};

enum class Df1Check { Bcc, Crc };

// The longest message a frame holds; a longer one fails its check.
inline constexpr std::size_t kMaxDf1Message = 1024;
// Room for any frame of a message of that length, every byte doubled.
inline constexpr std::size_t kMaxDf1Frame = 2 * kMaxDf1Message + 16;

// The frames; each returns its length, 0 when `out` is too small or the message too long.
std::size_t FrameFullDuplex(std::span<const std::uint8_t> message, Df1Check check, std::span<std::uint8_t> out);
std::size_t FrameHalfDuplex(std::uint8_t station, std::span<const std::uint8_t> message, Df1Check check,
                            std::span<std::uint8_t> out);
std::size_t BuildPoll(std::uint8_t station, std::span<std::uint8_t> out);

// The check value of a message (doubled DLEs once, without the ETX): BCC over the message,
// CRC over the message and the ETX; a half-duplex master's `station` (STN) joins both, and the
// CRC also covers the STX after it.
std::uint16_t Df1CheckValue(std::span<const std::uint8_t> message, Df1Check check, int station = -1);

// What starts a stream of DLE-framed bytes, as a station on the line reads it.
enum class Df1UnitKind {
  Incomplete,  // more bytes are needed
  Message,     // a message frame (check judged)
  Poll,        // DLE ENQ STN BCC (half duplex)
  Enquiry,     // DLE ENQ (full duplex: send the last answer again)
  Ack,
  Nak,
  Eot,
  Noise,  // bytes that start no frame, up to the next DLE
};

struct Df1Unit {
  Df1UnitKind kind = Df1UnitKind::Incomplete;
  std::size_t length = 0;    // bytes of the input it takes
  std::uint8_t station = 0;  // a half-duplex master message's or a poll's STN
  bool halfDuplexMaster = false;
  bool checkOk = false;                   // a message's or poll's check
  std::span<const std::uint8_t> message;  // Message: into `scratch`, doubled DLEs once
};

// The unit at the head of `input`. `polls` reads DLE ENQ as a poll with its STN and BCC (a
// half-duplex line) rather than an enquiry. A message's bytes go to `scratch`, which must hold
// kMaxDf1Message bytes; a longer message is taken whole with its check failed.
Df1Unit ScanDf1(std::span<const std::uint8_t> input, Df1Check check, bool polls, std::span<std::uint8_t> scratch);

}  // namespace nx::pccc
