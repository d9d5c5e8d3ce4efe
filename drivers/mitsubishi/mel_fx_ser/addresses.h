// The tag addresses of the FX programming-port driver: "X17" and "Y10" (octal), "M100", "S5",
// "T5", "C200", "TS5", "CS10", "TR3", "CR3", "D100", "D100 L" (a 32-bit value: the "L" after a
// blank, on C and D only), "D8000" (a special register; "M8000" a special relay), "R100" (a
// file register, FX3U only), and texts of registers "DSH100.10", "DSL100:10", "RSH5.20" (the
// length in characters, even, 2-64; the first character of each register in its high byte for
// H and in its low byte for L). The check gives the validation code, the data type and access,
// and where the value lies in the PLC's memory: its read block, the offset in it, the bit of a
// bit device and the force address that sets it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/mitsubishi/common/fx_models.h"

namespace nx::mitsubishi::fx_ser {

enum class StringKind : std::uint8_t { None = 0, High = 1, Low = 2 };

// The largest read block, in bytes.
inline constexpr std::uint32_t kBlockBytes = 62;

struct FxAddress {
  FxController controller = FxController::FX;
  FxDevice device = FxDevice::X;
  int number = 0;
  int length = 0;  // a text's length in characters
  StringKind stringKind = StringKind::None;
  bool colon = false;     // ':' stood before the length instead of '.'
  bool longFlag = false;  // the " L" suffix
  int highest = 0;        // the limit the validation used
  DATATYPE type = DATATYPE_DEFAULT;
  int access = -1;
  // Where the value lies.
  std::uint32_t blockStart = 0;
  std::uint32_t offset = 0;        // in the block, bytes
  std::uint8_t bitMask = 0;        // within the byte; 0 for values
  std::uint16_t forceAddress = 0;  // bit devices that are written
  std::uint32_t byteAddress = 0;   // the value's own byte address (texts)
};

// Checks `text` for a device of `controller`. `dataType` comes in as DATATYPE_DEFAULT or a type
// and goes out as the type chosen; `access` comes in as -1 (the default) or 0/1 (1: writes
// wanted) and goes out as the access chosen. Returns the framework's address codes.
int CheckFxAddress(FxController controller, std::u16string_view text, int& dataType, int& access, FxAddress& address);

std::u16string FxCanonicalForm(const FxAddress& address);

// The bytes of the value: a text's length, else its type's size.
int FxValueBytes(const FxAddress& address);

}  // namespace nx::mitsubishi::fx_ser
