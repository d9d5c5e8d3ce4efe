// The Memobus functions that Yaskawa controllers add to the Modbus ones (codes 18 to 34): reads
// and writes of the D coils and of the 7 and R registers, shaped as the standard functions of
// the same kind, and the relay functions 33 and 34, which carry a sub-area byte (Y, Q, X, P, M)
// before the start. Builders give Requests with their expectations, so that replies are judged
// by CheckPdu and sized by PduSizer::ForFunctions(kMemobusReplyLayouts).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/pdu_length.h"

namespace nx::modbus::memobus {

namespace fc {
inline constexpr std::uint8_t kReadDCoils = 18;
inline constexpr std::uint8_t kRead7Registers = 19;
inline constexpr std::uint8_t kReadRRegisters = 21;
inline constexpr std::uint8_t kWriteDCoil = 25;
inline constexpr std::uint8_t kWrite7Register = 26;
inline constexpr std::uint8_t kWriteRRegister = 27;
inline constexpr std::uint8_t kWriteDCoils = 29;
inline constexpr std::uint8_t kWrite7Registers = 30;
inline constexpr std::uint8_t kWriteRRegisters = 31;
inline constexpr std::uint8_t kReadRelays = 33;
inline constexpr std::uint8_t kWriteRelays = 34;
}  // namespace fc

// The sub-area byte of the relay functions.
namespace relay {
inline constexpr std::uint8_t kY = 1;
inline constexpr std::uint8_t kQ = 2;
inline constexpr std::uint8_t kX = 3;
inline constexpr std::uint8_t kP = 4;
inline constexpr std::uint8_t kM = 5;
}  // namespace relay

// How the reply of every function a Memobus device answers goes on after its code: reads carry
// a byte count, single writes repeat address and value, multiple writes address and count, and
// relay writes sub-area, start and count.
inline constexpr FunctionLayout kMemobusReplyLayouts[] = {
    {1, 1, true},   {2, 1, true},   {3, 1, true},   {4, 1, true},   {18, 1, true},  {19, 1, true},  {21, 1, true},
    {33, 1, true},  {5, 4, false},  {6, 4, false},  {15, 4, false}, {16, 4, false}, {25, 4, false}, {26, 4, false},
    {27, 4, false}, {29, 4, false}, {30, 4, false}, {31, 4, false}, {34, 5, false},
};

// Function 33: `count` bits of the sub-area from `start`.
std::optional<Request> ReadRelays(std::uint8_t subArea, std::uint16_t start, std::uint16_t count);
// Function 34, one bit: sub-area, start, a count of 1, a byte count of 1 and the value.
Request WriteRelay(std::uint8_t subArea, std::uint16_t start, bool on);
// Function 34, several bits (one entry per bit, non-zero meaning on), packed lowest first.
std::optional<Request> WriteRelays(std::uint8_t subArea, std::uint16_t start, std::span<const std::uint8_t> bits);

// The single coil form (function 5's) under another code (25): value 0xFF or 0, then 0.
Request WriteCoilWith(std::uint8_t function, std::uint16_t address, bool on);
// The multiple coil form (function 15's) under another code (29).
std::optional<Request> WriteCoilsWith(std::uint8_t function, std::uint16_t address,
                                      std::span<const std::uint8_t> coils);
// The single register form (function 6's) under another code (26, 27): `value` high byte first.
Request WriteRegisterWith(std::uint8_t function, std::uint16_t address, std::uint16_t value);

}  // namespace nx::modbus::memobus
