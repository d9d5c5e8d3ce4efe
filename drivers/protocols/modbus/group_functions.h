// The parameter-group functions of the Honeywell controllers' Modbus RTU port: function 20
// reads consecutive values of one group (integers or IEEE floats), function 21 writes one
// value. A read reply carries two bytes of its own ahead of the values, counted in its byte
// count; a write reply repeats four bytes. Builders give Requests with their expectations, so
// that replies are judged by CheckPdu and sized by PduSizer::ForFunctions(kGroupReplyLayouts).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/pdu_length.h"

namespace nx::modbus::groups {

inline constexpr std::uint8_t kReadGroup = 20;
inline constexpr std::uint8_t kWriteGroup = 21;

// The kind byte of a group request.
enum class ValueKind : std::uint8_t { Integer = 2, Float = 8 };

// The bytes a read reply carries ahead of the values.
inline constexpr std::size_t kReplyHeadBytes = 2;
// The bytes a write reply repeats after its function code.
inline constexpr std::size_t kWriteEcho = 4;
// The most words one read may ask for (the reply's byte count is one byte).
inline constexpr std::uint16_t kMaxReadWords = 126;

// How the replies of the standard reads and writes and of the group functions go on after
// their code.
inline constexpr FunctionLayout kGroupReplyLayouts[] = {
    {fc::kReadCoils, 1, true},
    {fc::kReadDiscreteInputs, 1, true},
    {fc::kReadHoldingRegisters, 1, true},
    {fc::kReadInputRegisters, 1, true},
    {fc::kWriteSingleCoil, 4, false},
    {fc::kWriteSingleRegister, 4, false},
    {fc::kWriteMultipleRegisters, 4, false},
    {kReadGroup, 1, true},
    {kWriteGroup, kWriteEcho, false},
};

// Function 20: `words` 16-bit words of group `group` from value `first`; the reply's data are
// the two head bytes and the words.
std::optional<Request> ReadGroup(ValueKind kind, std::uint8_t group, std::uint8_t first, std::uint16_t words);

// Function 21: one value of group `group` at `index`, its bytes as they go on the wire (two for
// an integer, four for a float). Nothing for another length.
std::optional<Request> WriteGroup(ValueKind kind, std::uint8_t group, std::uint8_t index,
                                  std::span<const std::uint8_t> value);

}  // namespace nx::modbus::groups
