// The ROC and ROC Plus protocols of Fisher flow computers on a serial line: one frame shape in
// both directions (destination unit and group, source unit and group, opcode, data length,
// data, CRC-16/ARC low byte first), the requests the drivers send (general configuration,
// log-in, parameter reads and writes, the I/O map, the clock), and the test of every reply:
// its length, its CRC, its address bytes (the host's unit and group, then the device's) and its
// opcode (the request's, or 255 for an error reply of error code and offset pairs).
// Pure code: no framework, port or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nx::protocols::roc {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kOpGeneralConfig = 6;
inline constexpr std::uint8_t kOpSetTime = 8;
inline constexpr std::uint8_t kOpLogin = 17;
inline constexpr std::uint8_t kOpReadIoMap = 50;  // ROC Plus
inline constexpr std::uint8_t kOpReadParameters = 167;
inline constexpr std::uint8_t kOpWriteParameters = 181;
inline constexpr std::uint8_t kOpError = 255;

inline constexpr std::size_t kHeaderBytes = 6;
inline constexpr std::size_t kCrcBytes = 2;
inline constexpr std::size_t kMaxData = 255;
inline constexpr std::size_t kLongestFrame = kHeaderBytes + kMaxData + kCrcBytes;
// Where the data of a parameter read's reply start, behind its echo of the request.
inline constexpr std::size_t kReadEchoBytes = 4;

// Who talks to whom: the device's unit and group, the host's.
struct Route {
  std::uint8_t deviceUnit = 240;
  std::uint8_t deviceGroup = 240;
  std::uint8_t hostUnit = 1;
  std::uint8_t hostGroup = 1;
};

// CRC-16/ARC (reflected 0xA001, initial 0, no final XOR) of `bytes`.
std::uint16_t FrameCrc(std::span<const std::uint8_t> bytes);

// A request from the host to the device; empty when `data` exceeds 255 bytes.
Bytes Request(const Route& route, std::uint8_t opcode, std::span<const std::uint8_t> data);
// A reply from the device to the host (the simulator's side).
Bytes Reply(const Route& route, std::uint8_t opcode, std::span<const std::uint8_t> data);

// The whole length of the frame whose first bytes are `head` (its data length + 8); 0 while
// fewer than the 6 header bytes are there.
std::size_t FrameLength(std::span<const std::uint8_t> head);

// ---- request data ----

// The log-in: the operator ID in a 3-character field padded with blanks, the password low byte
// first, and the access level where the device uses one.
Bytes LoginData(std::string_view operatorId, std::uint16_t password, std::optional<std::uint8_t> accessLevel);
// Consecutive parameters of one point.
Bytes ReadParametersData(std::uint8_t pointType, std::uint8_t logical, std::uint8_t count, std::uint8_t first);

// The clock as the set-time request carries it.
struct Clock {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
enum class YearForm : std::uint8_t {
  TwoDigits,  // ROC: the year minus 2000, one byte
  Word,       // ROC Plus: the four-digit year, low byte first
};
Bytes SetTimeData(const Clock& clock, YearForm year);

// One parameter of a write, its value bytes already encoded.
struct ParameterWrite {
  std::uint8_t pointType = 0;
  std::uint8_t logical = 0;
  std::uint8_t parameter = 0;
  Bytes value;
};
// The count, then each parameter's point type, logical number, number and value.
Bytes WriteParametersData(std::span<const ParameterWrite> writes);

// ---- replies ----

enum class ReplyCause : std::uint8_t {
  Ok,          // the request's opcode, every check good
  ErrorReply,  // opcode 255: pairs of error code and offset
  Short,       // fewer bytes than its header announces (or no whole header)
  Long,        // more bytes than its header announces
  BadCrc,
  WrongAddress,  // not from this device to this host
  WrongOpcode,
};

struct CheckedReply {
  ReplyCause cause = ReplyCause::Short;
  std::span<const std::uint8_t> data;  // the data bytes of a reply whose CRC and address are good
};

// The test of a reply to a request of `opcode` on `route`.
CheckedReply CheckReply(std::span<const std::uint8_t> frame, const Route& route, std::uint8_t opcode);

// The test of a request as the unit `unit` of group `group` takes it (the simulator's side), from
// any host: its length, its CRC and its destination.
CheckedReply CheckRequest(std::span<const std::uint8_t> frame, std::uint8_t unit, std::uint8_t group);

struct ErrorPair {
  std::uint8_t code = 0;
  std::uint8_t offset = 0;
};
// The pairs of an error reply's data (an odd last byte is no pair).
std::vector<ErrorPair> ErrorPairs(std::span<const std::uint8_t> data);
// The first code of an error reply's data (0 when it has none).
std::uint8_t FirstErrorCode(std::span<const std::uint8_t> data);
// Whether a code of the pairs asks for a new log-in (20 or 21).
bool AsksForLogin(std::span<const ErrorPair> pairs);

// Whether a parameter read's reply data start with the request's point type, logical number,
// count and first parameter.
bool EchoesRead(std::span<const std::uint8_t> data, std::uint8_t pointType, std::uint8_t logical, std::uint8_t count,
                std::uint8_t first);

}  // namespace nx::protocols::roc
