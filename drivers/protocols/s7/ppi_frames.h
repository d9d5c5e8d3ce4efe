// The frames of a PPI master on an S7-200 network: an S7 job in a variable-length request
// (68 LE LE 68, destination and source station, function 6C, the job, the byte sum, 16), the
// fixed-length poll for the reply with its alternating function, and the CRC-16 that the PPM
// form appends to every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/s7/iso_transport.h"

namespace nx::protocols::s7 {

inline constexpr std::uint8_t kPpiVariableStart = 0x68;
inline constexpr std::uint8_t kPpiFixedStart = 0x10;
inline constexpr std::uint8_t kPpiEnd = 0x16;
inline constexpr std::uint8_t kPpiShortAcknowledge = 0xE5;
inline constexpr std::uint8_t kPpiRequestFunction = 0x6C;
inline constexpr std::uint8_t kPpiReplyFunction = 0x08;
// The poll function of a request's first poll; each repeated poll toggles to the other.
inline constexpr std::uint8_t kPpiFirstPoll = 0x5C;
inline constexpr std::uint8_t kPpiOtherPoll = 0x7C;
// The longest S7 message a request carries: the length byte counts it with the two stations
// and the function.
inline constexpr std::size_t kPpiLongestMessage = 255 - 3;

// The request carrying `message` from `master` to `station`; none for a longer message.
std::optional<Frame> PpiRequest(std::uint8_t station, std::uint8_t master, std::span<const std::uint8_t> message);
// The poll of `station` with `function` (kPpiFirstPoll or kPpiOtherPoll).
Frame PpiPoll(std::uint8_t station, std::uint8_t master, std::uint8_t function);
// The function of a repeated poll after one with `last`.
constexpr std::uint8_t NextPollFunction(std::uint8_t last) {
  return last == kPpiFirstPoll ? kPpiOtherPoll : kPpiFirstPoll;
}
// The PPM check of a whole frame: CRC-16, reflected polynomial 0x8408, initial 0xFFFF.
std::uint16_t PpmCrc(std::span<const std::uint8_t> frame);
// `frame` with its PPM check appended, low byte first.
Frame WithPpmCrc(Frame frame);

}  // namespace nx::protocols::s7
