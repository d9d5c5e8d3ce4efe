// The tag addresses of the serial MELSEC driver: "X1F", "D100", "D100 L" (a 32-bit value; the
// "L" always after a blank), "D100.5" (a bit), "DSH200.20" (a text of 20 characters),
// "D0[2][3]" (an array). The check turns an address, a data type and an access into a
// validation code and the address's place in its device's read blocks; the canonical form is
// what the server keeps as the tag's address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::mitsubishi {

// The validation codes (the framework turns them into its messages).
enum SerialAddressCode : int {
  kSerialValid = 0,
  kSerialSyntax = 1,
  kSerialTypeNotValid = 2,
  kSerialReadOnly = 3,
  kSerialOutOfRange = 5,
};

enum class StringKind : std::uint8_t { None = 0, High = 1, Low = 2 };

inline constexpr std::int32_t kSerialNoMask = -1;

struct SerialAddress {
  bool aSeries = false;
  int device = 0;
  std::int32_t number = 0;
  std::int32_t bitOrLength = -1;  // a bit number, or a text's length in characters
  std::int32_t rows = 0;          // 0: no array
  std::int32_t columns = 0;
  std::uint32_t arrayBytes = 0;
  StringKind stringKind = StringKind::None;
  bool colon = false;                // ':' stood instead of '.'
  bool longFlag = false;             // the "L" suffix
  DATATYPE type = DATATYPE_DEFAULT;  // the scalar type
  int access = -1;                   // 0 read-only, 1 read/write
  // The place in the read blocks.
  std::int32_t blockStart = 0;
  std::uint32_t wordOffset = 0;
  std::int32_t bitMask = kSerialNoMask;

  bool IsArray() const { return rows > 0; }
  bool HasBit() const;
};

// `bitAddressIsBoolean`: a word address with a bit number is Boolean by default, and bits 16-31
// of a Boolean reach into the next register.
struct SerialAddressOptions {
  bool aSeries = false;
  bool bitAddressIsBoolean = false;
};

// Checks `text`. `dataType` comes in as DATATYPE_DEFAULT or a type and goes out as the type
// chosen (an array type as type + 20); `access` comes in as -1 (the default) or 0/1 (1: writes
// wanted) and goes out as the access chosen.
int CheckSerialAddress(const SerialAddressOptions& options, std::u16string_view text, int& dataType, int& access,
                       SerialAddress& address);

std::u16string SerialCanonicalForm(const SerialAddress& address);

// Bytes of the value of a checked address: the array's, the text's length, else its type's.
int SerialValueBytes(const SerialAddress& address);

bool IsWideType(DATATYPE type);

}  // namespace nx::mitsubishi
