// How the values of S7 addresses travel: the bytes of one value of a data type, read and
// written in the device's byte order (counters and timers always in the S7 order, high byte
// first), with the BCD, S5 time and counter formats; arrays prepared as their elements; and
// the lengths the read and write jobs carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/protocols/s7/memory_areas.h"

namespace nx::protocols::s7 {

struct Coding {
  MemoryClass memoryClass = MemoryClass::DataBlock;
  ValueFormat format = ValueFormat::Plain;
  bool littleEndian = false;  // the device's byte order setting (false: the S7 order)
};

using Bytes = std::vector<std::uint8_t>;

// Bytes one value of the scalar type takes in the PLC (an S5 time word: 2); 0 for a type the
// coding has no numbers for.
std::size_t PlcBytes(DATATYPE type, const Coding& coding);

// One value of Char, Byte, Short, Word, Long, DWord, BCD or LBCD from the bytes where it starts
// (after the status byte of the S7-200 counters and timers); nothing for too few bytes or
// another type.
std::optional<std::int64_t> DecodeInteger(DATATYPE type, std::span<const std::uint8_t> bytes, const Coding& coding);
// A Float: infinities, NaNs, zeros and denormals read as 0.0.
std::optional<float> DecodeFloat(std::span<const std::uint8_t> bytes, const Coding& coding);

// The bytes of a write of one value: S7-200 counters, timers and high-speed counters with the
// status byte before the value; counters and counter formats held to 999.
Bytes EncodeInteger(DATATYPE type, std::int64_t value, const Coding& coding);
Bytes EncodeFloat(float value, const Coding& coding);

// The bytes a reply carries for a value of `dataSize` bytes (the record's size): the size
// itself, half of it for S5 time arrays, 8 for DATE_AND_TIME and the length and the two header
// bytes for S7 strings. `type` is the tag's type, arrays as type + 20.
std::size_t ReplyBytes(DATATYPE type, const Coding& coding, std::size_t dataSize);

// An array's elements in the PLC's bytes as the tag's elements in this machine's layout (S5
// times as 4-byte milliseconds); nothing when the bytes are not whole elements.
std::optional<Bytes> PrepareArray(DATATYPE elementType, const Coding& coding, std::span<const std::uint8_t> plc);
// The reverse, for a write: the tag's elements in this machine's layout as the PLC's bytes;
// nothing when the bytes are not whole elements.
std::optional<Bytes> EncodeArray(DATATYPE elementType, const Coding& coding, std::span<const std::uint8_t> elements);

// The data length field of a write item: bits, except a single bit (1) and the bytes of S7
// counters and timers; NetLink gateways count bytes.
std::uint16_t WriteLengthField(DATATYPE type, MemoryClass memoryClass, std::size_t byteCount, bool netLink);

}  // namespace nx::protocols::s7
