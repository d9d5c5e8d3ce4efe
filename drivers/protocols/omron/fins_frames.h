// FINS commands and responses as the Omron controllers carry them: the 10-byte header with its
// addresses and service ID, the command code, and the parameters of the memory area read and
// write, the multiple memory area read of one item, the forced set/reset of one bit and the
// change to MONITOR mode. The response check compares a response with the request it answers
// and says why it does not pass. Pure code: no framework, socket or clock. Multi-byte numbers
// are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/common/word_order.h"

namespace nx::omron {

using FinsBytes = std::vector<std::uint8_t>;

// How the areas hold values: each word high byte first; a 32-bit value over two words of a
// 16-bit area low word first, a 32-bit element of a wide area high word first.
constexpr protocols::WordOrder FinsWordOrder(bool wideArea) { return protocols::WordOrderOf(true, !wideArea); }

inline constexpr std::uint16_t kMemoryAreaRead = 0x0101;
inline constexpr std::uint16_t kMemoryAreaWrite = 0x0102;
inline constexpr std::uint16_t kMultipleMemoryAreaRead = 0x0104;
inline constexpr std::uint16_t kRunModeChange = 0x0401;
inline constexpr std::uint16_t kForcedSetReset = 0x2301;

inline constexpr std::size_t kFinsHeaderBytes = 10;
// Header, command code, main and sub end code.
inline constexpr std::size_t kFinsResponseHead = 14;
inline constexpr std::size_t kMainEndCodeAt = 12;
inline constexpr std::size_t kServiceIdAt = 9;

// The controller answers a write in RUN mode with this end code.
inline constexpr std::uint8_t kRunModeMain = 0x22;
inline constexpr std::uint8_t kRunModeSub = 0x06;

// The network, node and unit of the two ends of a command.
struct FinsRoute {
  std::uint8_t destinationNetwork = 0;
  std::uint8_t destinationNode = 0;
  std::uint8_t destinationUnit = 0;
  std::uint8_t sourceNetwork = 0;
  std::uint8_t sourceNode = 0;
  std::uint8_t sourceUnit = 0;
};

// A whole command: header (ICF 0x80, GCT 0x02), the command code and its parameters.
FinsBytes FinsCommand(const FinsRoute& route, std::uint8_t serviceId, std::uint16_t command,
                      std::span<const std::uint8_t> parameters);

// The parameters of the commands. `element` is the FINS element address (area base included).
FinsBytes MemoryAreaReadParameters(std::uint8_t area, std::uint16_t element, std::uint8_t bit, std::uint16_t count);
FinsBytes SingleItemReadParameters(std::uint8_t area, std::uint16_t element);
FinsBytes MemoryAreaWriteParameters(std::uint8_t area, std::uint16_t element, std::uint8_t bit, std::uint16_t count,
                                    std::span<const std::uint8_t> data);
FinsBytes ForcedSetResetParameters(bool on, std::uint8_t bitArea, std::uint16_t element);
// To MONITOR mode; program number 0xFFFF on the CS family, 0 on the others.
FinsBytes MonitorModeParameters(std::uint16_t program);

enum class FinsCause : std::uint8_t {
  Ok,
  Short,           // fewer bytes than a response head
  NotResponse,     // ICF is not a response's
  WrongRoute,      // addresses that are not the request's, swapped
  WrongServiceId,  // the service ID of another request
  WrongCommand,    // another command code
  EndCode,         // a non-zero main end code (or the RUN-mode refusal of a write)
  WrongLength,     // an answer of the wrong length
};

struct FinsResponse {
  FinsCause cause = FinsCause::Short;
  std::uint8_t main = 0;  // masked to 7 bits
  std::uint8_t sub = 0;   // masked to 6 bits
  std::span<const std::uint8_t> data;

  bool RunMode() const { return main == kRunModeMain && sub == kRunModeSub; }
};

// Whether `response` answers `request` (a whole command): a response with the request's route
// swapped, its service ID and its command code. Ok, or why it does not.
FinsCause MatchFinsResponse(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response);

// What a response that answers its command says: its end codes, then its length. A read passes
// with main end code 0 and exactly `expectedLength` bytes; its data starts after the head (one
// byte later for the single-item read, which echoes the area code). A write (`expectedLength`
// 14) passes with end code 0.
FinsResponse ReadFinsResponse(std::span<const std::uint8_t> response, std::size_t expectedLength);

// Both, one after the other: `response` against `request`, then what it says.
FinsResponse CheckFinsResponse(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response,
                               std::size_t expectedLength);

std::uint16_t CommandOf(std::span<const std::uint8_t> frame);

}  // namespace nx::omron
