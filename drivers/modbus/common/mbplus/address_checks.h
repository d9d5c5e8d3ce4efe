// What the address analyses of the drivers on the layer share: the codes a check answers, the
// access a tag asks for, the parse record's common fields, and the small steps of parsing and
// checking an address's text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/values/datatype.h"

namespace nx::mbplus {

// The codes an address check answers.
namespace check {
inline constexpr int kValid = 0;
inline constexpr int kSyntax = 1;
inline constexpr int kBadType = 2;
inline constexpr int kReadOnly = 3;
inline constexpr int kBadModel = 4;
inline constexpr int kOutOfRange = 5;
inline constexpr int kNotInModel = 6;
inline constexpr int kArraySize = 7;
inline constexpr int kNoArrays = 8;
}  // namespace check

// The areas both drivers number alike (the codes their scan tags carry).
namespace area {
inline constexpr std::uint16_t kCoils = 0;
inline constexpr std::uint16_t kInputs = 1;
inline constexpr std::uint16_t kInputRegisters = 3;
inline constexpr std::uint16_t kHoldingRegisters = 4;
inline constexpr std::uint16_t kGlobalData = 5;
}  // namespace area

inline constexpr int kAccessNotStated = -1;
inline constexpr int kAccessReadOnly = 0;
inline constexpr int kAccessReadWrite = 1;

// The fields every driver's parse record has; a driver's record adds its own.
struct AddressRecord {
  std::int32_t oneDimensional = 0;
  std::int32_t offset = 0;
  std::int32_t number = -1;
  std::uint16_t area = 0;
  std::uint16_t readFunction = 0;
  std::uint16_t writeFunction = 0;
  std::uint16_t bitMask = 0;
  std::uint16_t blockStart = 0;
  std::uint16_t byteOffset = 0;
  std::int32_t elementCount = 0;
  std::int32_t itemBytes = 0;
  std::int32_t bit = -1;  // or the string length
  std::int32_t firstWordLow = 0;
  std::int32_t slavePath = 0;
  std::int32_t zeroBasedAddressing = 0;
  std::int32_t hex = 0;
  std::int32_t modelIndex = 0;
  std::int32_t rows = -1;
  std::int32_t columns = -1;
  std::int32_t stringOrder = 0;  // 1 high byte first, 2 low byte first
};

namespace address {

// The longest address text parsed.
inline constexpr std::size_t kMaxParsed = 63;
// The highest number an address gives.
inline constexpr std::int32_t kLastNumber = 65536;
// Numbers and dimensions stop growing here; any larger one fails its range check.
inline constexpr std::int32_t kNumberCap = 1 << 24;

// A number with the next digit (from -1: none yet), capped.
inline std::int32_t Grow(std::int32_t value, unsigned base, int digit) {
  return std::min<std::int32_t>((value < 0 ? 0 : value) * static_cast<std::int32_t>(base) + digit, kNumberCap);
}

inline bool IsArrayType(int type) { return type >= kArrayDataTypeOffset; }

inline bool Is32Bit(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}
inline bool Is16Bit(int type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }

// Registers of one element of `type`; 0 for a type without a register array form.
inline int RegistersOf(int type) {
  if (Is16Bit(type)) return 1;
  if (Is32Bit(type)) return 2;
  return type == DATATYPE_DOUBLE ? 4 : 0;
}

inline std::uint16_t SwapBytes(std::uint16_t value) { return static_cast<std::uint16_t>((value << 8) | (value >> 8)); }

// The access a check resolves: the default when not stated; read/write asked of a read-only
// item is refused.
inline int ResolveAccess(int& access, bool readWrite) {
  if (access == kAccessNotStated) {
    access = readWrite ? kAccessReadWrite : kAccessReadOnly;
  } else if (access == kAccessReadWrite && !readWrite) {
    return check::kReadOnly;
  }
  return check::kValid;
}

// A string's length in bytes: an even number from 2 to 240. A text with a string order and no
// length (".H") has none, which is out of range as well.
inline bool StringLengthInRange(std::int32_t length) { return length >= 2 && length <= 240 && length % 2 == 0; }

inline bool HasArray(const AddressRecord& r) { return r.rows != -1; }

// The registers (or global data words) an array address of `type`'s elements takes, rows times
// columns elements, with `type` made the array type; none for an element type without a
// register array form.
inline std::optional<std::int64_t> ArrayRegisters(const AddressRecord& r, int& type) {
  const int element = ScalarType(type);
  const int registers = RegistersOf(element);
  if (registers == 0) return std::nullopt;
  type = element + kArrayDataTypeOffset;
  return std::int64_t{r.rows} * r.columns * registers;
}

// The block of `block` registers a register address lies in, and its byte offset there.
inline void PlaceInRegisterBlock(AddressRecord& r, std::int32_t block) {
  r.blockStart = static_cast<std::uint16_t>(r.offset - r.offset % block);
  r.byteOffset = static_cast<std::uint16_t>((r.offset - r.blockStart) * 2);
}

// A global data array: no more words than the node's 32 from the address's word.
inline int GlobalDataArray(AddressRecord& r, int& type) {
  const std::optional<std::int64_t> count = ArrayRegisters(r, type);
  if (!count) return check::kBadType;
  if (r.offset + *count > 32) return check::kArraySize;
  r.elementCount = static_cast<std::int32_t>(*count);
  return check::kValid;
}

// Global data lies in its node's block: a count word and the node's 32 words.
inline void LayOutGlobalData(AddressRecord& r) {
  r.blockStart = 0;
  r.byteOffset = 0;
  r.itemBytes = 66;
}

}  // namespace address
}  // namespace nx::mbplus
