// The MELSEC communication (MC) protocol in its two binary framings: the QnA-compatible 3E frame
// of the Q series (batch read 0401 and batch write 1401 to a network and PC number) and the
// A-compatible 1E frame of the A series and FX3U (batch read in word units, batch write in bit
// or word units to a PC number). Each request knows the response it waits for: the subheader,
// the whole length and where the end code stands; the response check compares a response with
// that expectation and says why it does not pass, and the end of a response is known from the
// request's length or an early non-zero end code. Pure code: no framework, socket or clock.
// Multi-byte numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::melsec {

using McBytes = std::vector<std::uint8_t>;

enum class McFrame : std::uint8_t { E3, E1 };

// End codes the engine acts on (3E: the 16-bit end code; 1E: the end-code byte).
inline constexpr std::uint16_t kMcRunModeWriteRefused = 0x55;
inline constexpr std::uint16_t kMcBusyRetry = 0x60;
inline constexpr std::uint16_t kMc3ePcNumberError = 0x4B00;
inline constexpr std::uint16_t kMc1eAbnormal = 0x5B;
inline constexpr std::uint8_t kMc1ePcNumberAbnormalCode = 0x10;
inline constexpr std::uint16_t kMcNoResponse = 0xFFFF;

inline constexpr std::size_t kMc3eResponseHead = 11;
inline constexpr std::size_t kMc1eResponseHead = 2;
inline constexpr std::size_t kMc3eReadRequestBytes = 21;
inline constexpr std::size_t kMcMaxFrame = 2048;

// The 3E subcommands of batch read and write.
enum class McUnits : std::uint8_t { Words, Bits };

// The destination of a 3E request.
struct Mc3eRoute {
  std::uint8_t network = 0;
  std::uint8_t pc = 0xFF;
};

// What a request waits for.
struct McExpectation {
  McFrame frame = McFrame::E3;
  std::uint8_t subheader = 0;  // 3E: the first byte (D0); 1E: the request's command with bit 7 set
  std::size_t length = 0;      // of the whole response
};

struct McRequest {
  McBytes bytes;
  McExpectation expect;
};

// The two characters of a device's 1E name ("X ", "TS").
struct Mc1eName {
  char first = ' ';
  char second = ' ';
};

McRequest Mc3eRead(const Mc3eRoute& route, std::uint32_t head, std::uint8_t deviceCode, std::uint16_t words);
McRequest Mc3eWrite(const Mc3eRoute& route, std::uint32_t head, std::uint8_t deviceCode, McUnits units,
                    std::uint16_t points, std::span<const std::uint8_t> data);
McRequest Mc1eRead(std::uint8_t pc, std::uint16_t monitoringTimer, std::uint32_t head, Mc1eName name,
                   std::uint8_t words);
McRequest Mc1eWrite(std::uint8_t pc, std::uint16_t monitoringTimer, std::uint32_t head, Mc1eName name, McUnits units,
                    std::uint8_t points, std::span<const std::uint8_t> data);

// The whole length of a 3E response as its head gives it (the data length at offsets 7-8 counts
// the bytes from the end code on, error information included); nothing before the head is in.
inline constexpr std::size_t kMc3eLengthFollows = 9;
std::optional<std::size_t> Mc3eResponseLength(std::span<const std::uint8_t> head);

enum class McCause : std::uint8_t {
  Ok,
  Short,           // fewer bytes than the response head
  WrongSubheader,  // not the subheader of the request's response
  EndCode,         // a non-zero end code
  WrongLength,     // end code 0 but not the length the request asked for
};

struct McResponse {
  McCause cause = McCause::Short;
  std::uint16_t endCode = 0;
  std::span<const std::uint8_t> data;  // the read data (Ok), or what follows the end code (EndCode)

  // The 1E PC number error: end code 5B with abnormal code 10 00.
  bool Is1ePcNumberError() const {
    return endCode == kMc1eAbnormal && data.size() >= 2 && data[0] == kMc1ePcNumberAbnormalCode && data[1] == 0;
  }
};

// Checks a whole response (as the driver's framing cut it) against its expectation. Data is
// handed over only with end code 0 and exactly the expected length.
McResponse CheckMcResponse(const McExpectation& expect, std::span<const std::uint8_t> response);

// The local time as the PLC's clock registers SD210-SD213 take it, two BCD digits a byte in
// frame order: month, year (two digits), hour, day, second, minute, day of week (0 Sunday), 20.
struct McClock {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;
};
McBytes McClockData(const McClock& clock);

}  // namespace nx::melsec
