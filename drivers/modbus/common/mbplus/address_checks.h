// What the address analyses of the drivers on the layer share: the codes a check answers, the
// access a tag asks for, and the small steps of parsing and checking an address's text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/values/datatype.h"

namespace mbplus {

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
inline int ElementOf(int type) { return IsArrayType(type) ? type - kArrayDataTypeOffset : type; }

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

}  // namespace address
}  // namespace mbplus
