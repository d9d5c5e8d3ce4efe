// Tag addresses of the controllers: an optional "W" (a write-only tag), the element letter, an
// optional kind letter (contacts of timers and counters: "To5", "Co12"), the element number
// (octal for X and Y), then at most a bit (".b", registers), a string (".nH" or ".nL", D only)
// or array dimensions ("[c]" or "[r][c]"). Spaces are skipped. The check places the address in
// its model's element ranges, settles its data type and access and gives its canonical text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/plc_protocols/common/virel/address_ranges.h"

namespace nx::virel {

enum class StringMode : std::uint8_t { None = 0, HighFirst = 1, LowFirst = 2 };

// What the device's settings add to a check.
struct BlockSizes {
  std::uint32_t output = 256;  // coils
  std::uint32_t input = 256;   // discrete inputs
  std::uint32_t holding = 12;  // registers
};

struct VirelAddress {
  char16_t letter = 0;
  char16_t kind = kRegister;
  bool explicitKind = false;
  std::uint32_t element = 0;
  int bit = -1;           // -1: none
  int stringLength = -1;  // -1: none
  StringMode stringMode = StringMode::None;
  int rows = -1;  // -1: no brackets
  int columns = -1;
  bool writeOnly = false;
  // Found by the check.
  int row = 0;
  std::uint8_t area = 0;  // 0 coils, 1 discrete inputs, 2 holding registers
  std::uint16_t modbus = 0;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  std::uint32_t blockSize = 0;
  bool counter = false;  // a 32-bit counter register
  std::uint32_t elementCount = 0;

  bool IsArray() const { return rows >= 0; }
};

struct AddressCheck {
  int code = 0;  // an address check code of the framework's hooks
  VirelAddress address;
  int dataType = DATATYPE_DEFAULT;  // the tag's type (an array: its array type)
  int access = -1;
  std::u16string canonical;
};

// The grammar alone: 0 or the check code of a text that does not follow it.
int ParseVirelAddress(std::u16string_view text, Model model, int dataType, VirelAddress& address);

// `dataType` as the tag has it (-1 Default, array types the base + 20), `access` -1 (the
// driver's choice), 0 or 1.
AddressCheck CheckVirelAddress(std::u16string_view text, Model model, const BlockSizes& sizes, int dataType,
                               int access);

}  // namespace nx::virel
