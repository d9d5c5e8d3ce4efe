// Tag addresses of EGD devices: "Cx:r:Rp" (a point of consumer exchange x) or "Px:r:Rp" (of
// producer exchange x), r the range number from 1, R the reference letters without "%", p the
// point, optionally with " [n]" or " [rows][columns]" for an array. "V" stands for %M bytes:
// Vn is the %M bit n x 8 + 1 (V1 as V0: %M1) and a bracket 0 to 7 after it adds to that bit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::ge::egd {

class CEgdDeviceProp;

enum class EgdKind : std::uint8_t { Consumer = 0, Producer = 1 };

struct EgdAddress {
  EgdKind kind = EgdKind::Consumer;
  int reference = -1;
  std::int64_t exchangeId = 0;  // numbers beyond 32 bits match nothing: out of range
  std::int64_t rangeIndex = 0;  // the range number minus 1
  std::int64_t point = 0;
  std::int64_t byteSize = 0;  // the bytes the tag covers; 0 for a Boolean
  std::int64_t rows = -1;     // -1 without a suffix; 1 for one bracketed count
  std::int64_t columns = -1;
  std::int64_t elementCount = 0;  // 0 for a scalar
  std::int64_t arrayBytes = 0;    // 0 for a scalar
  std::int32_t exchangeNumber = -1;

  bool IsArray() const { return rows >= 0; }
};

// The framework's address check codes.
enum class EgdAddressCode : int {
  Valid = 0,
  Syntax = 1,
  DataType = 2,
  ReadOnly = 3,
  OutOfRange = 5,
  ArraySize = 7,
};

// The address's parts (a syntax error or an array of no elements is its code).
EgdAddressCode ParseEgdAddress(std::u16string_view text, EgdAddress& address);

// Parses the address and checks it against the device's exchanges, settling the data type
// (Default: Word for word references, Boolean for bits; the array code for a suffix) and the
// access (-1: read/write for producers, read-only for consumers).
EgdAddressCode CheckEgdAddress(CEgdDeviceProp& prop, std::u16string_view text, int& dataType, int& access,
                               EgdAddress& address);

// "C1:2:R100", "P3:1:I9 [4]" or "C1:1:R5 [2][3]".
std::u16string EgdNormalForm(const EgdAddress& address);

// Whether the point fits the range (low, high) of its reference: words need their registers
// within it, a bit value of more than one byte starts on a byte (p - 1 a multiple of 8).
bool PointFitsRange(const EgdAddress& address, std::int32_t low, std::int32_t high);

}  // namespace nx::ge::egd
