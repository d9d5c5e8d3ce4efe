// The tag addresses of the MELSEC drivers: "D100", "X1F", "M8000", "D100.5", "D100L", "W1A:3",
// "DSH200.20" (a text of 20 bytes), "D100[2][5]". The check turns an address, a data type and
// an access into a validation code and the address's place in the PLC; the canonical form is
// what the server keeps as the tag's address; the read grouping says which block of the device
// a tag is read in and where its value lies there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/mitsubishi/common/melsec_devices.h"

namespace nx::mitsubishi {

// The validation codes (the framework turns them into its messages).
enum MelsecAddressCode : int {
  kMelsecValid = 0,
  kMelsecSyntax = 1,
  kMelsecTypeNotValid = 2,
  kMelsecReadOnly = 3,
  kMelsecOutOfRange = 5,
};

// How the bytes of a text lie in its registers.
enum class MelsecTextOrder : std::uint8_t { None = 0, HighFirst = 1, LowFirst = 2 };

// The driver-wide option that a word address with a bit number is Boolean by default, and
// that bits 16 to 31 of a Boolean address reach into the next register.
struct MelsecOptions {
  bool bitAddressIsBoolean = false;
};

struct MelsecAddress {
  MelsecSeries series = MelsecSeries::Q;
  int device = 0;
  std::int32_t number = 0;
  std::int32_t bitOrLength = -1;  // a bit number, or a text's length in bytes
  std::int32_t rows = 0;          // 0: no array
  std::int32_t columns = 0;
  std::uint32_t arrayBytes = 0;
  MelsecTextOrder textOrder = MelsecTextOrder::None;
  bool colon = false;                // ':' stood instead of '.'
  bool longFlag = false;             // the "L" suffix
  DATATYPE type = DATATYPE_DEFAULT;  // the scalar type
  int access = -1;                   // 0 read-only, 1 read/write

  bool IsArray() const { return rows > 0; }
  bool HasBit() const { return bitOrLength >= 0 && !IsTextDevice(device); }
};

// Checks `text` for a device of `series`. `dataType` comes in as DATATYPE_DEFAULT or a scalar
// type and goes out as the type chosen (an array type as type + 20); `access` comes in as -1
// (the default) or 0/1 (1: writes wanted) and goes out as the access chosen.
int CheckMelsecAddress(MelsecSeries series, const MelsecOptions& options, std::u16string_view text, int& dataType,
                       int& access, MelsecAddress& address);

std::u16string MelsecCanonicalForm(const MelsecAddress& address);

// Where a tag's value lies in the reads of its device: the block's first address, the word of
// the value in the block, the bit of the value in that word (-1: the whole value) and the
// block's size in words. Arrays and texts are read on their own.
struct MelsecBlockPlace {
  std::int32_t blockStart = 0;
  std::uint32_t offsetWords = 0;
  std::int32_t bit = -1;
  std::uint32_t blockWords = 0;
};
// How 32-bit values of registers are grouped: in blocks of their own (127 registers on A and
// Q, 32 on FX3U), or in the registers' blocks of 254 words with the 16-bit values.
enum class WideGrouping : std::uint8_t { OwnBlocks, RegisterBlocks };
MelsecBlockPlace PlaceInBlock(const MelsecAddress& address, WideGrouping wide = WideGrouping::OwnBlocks);

// The device text of messages: "D00100", "X001F", "TN0005" ("X0017" in octal on FX3U).
std::string MelsecDeviceText(int device, MelsecSeries series, std::int32_t number);

}  // namespace nx::mitsubishi
