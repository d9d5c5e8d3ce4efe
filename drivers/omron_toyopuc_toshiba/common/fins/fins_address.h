// The tag addresses of the FINS drivers: "DM0100", "D100.5", "E3:100", "DM0100.10H",
// "D100[2][3]", "TR3", "DM100D" (BCD). The check turns an address, a data type and an access
// into a validation code and the address's place in the controller; the canonical form is what
// the server keeps as the tag's address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_areas.h"

namespace nx::omron {

// The validation codes (the framework turns them into its messages).
enum FinsAddressCode : int {
  kFinsValid = 0,
  kFinsSyntax = 1,
  kFinsTypeNotValid = 2,
  kFinsReadOnly = 3,
  kFinsModelNotSupported = 4,
  kFinsOutOfRange = 5,
  kFinsAreaNotSupported = 6,
  kFinsArrayNotSupported = 8,
};

enum class FinsStringOrder : std::uint8_t { None = 0, HighFirst = 1, LowFirst = 2 };

struct FinsAddress {
  const FinsArea* area = nullptr;
  FinsFamily family = FinsFamily::C;
  std::int32_t highest = 0;  // of the area on the model
  std::int32_t bank = -1;
  std::int32_t address = 0;
  std::int32_t element = 0;       // address + base
  std::int32_t bitOrLength = -1;  // a bit number, or a string's length in bytes
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::uint32_t mask = 0;  // 0: none
  std::uint32_t arrayBytes = 0;
  std::uint32_t requestBytes = 0;     // what the checks take the request size as
  std::uint32_t requestElements = 0;  // of the area
  std::uint32_t block = 0;
  std::uint32_t offset = 0;  // in elements
  std::uint8_t wordCode = 0;
  std::uint8_t bitCode = 0;
  bool bcdSuffix = false;
  FinsStringOrder stringOrder = FinsStringOrder::None;
  DATATYPE type = DATATYPE_DEFAULT;  // the array type for arrays

  bool IsArray() const { return arrayBytes > 0; }
  bool IsString() const { return type == DATATYPE_STRING; }
  // Single items of the CV family (step timers, index and data registers).
  bool IsSingleItem() const;
};

// Checks `text` (upper case) for a device of model `model` whose request size is
// `requestSize` bytes. `dataType` comes in as DATATYPE_DEFAULT or a type (an array type too)
// and goes out as the type chosen; `access` comes in as -1 (the area's) or 0/1 (1: writes
// wanted) and goes out as the area's writability when it came in as -1.
int CheckFinsAddress(const FinsDialect& dialect, int model, std::u16string_view text, int& dataType, int& access,
                     std::uint32_t requestSize, FinsAddress& address);

std::u16string FinsCanonicalForm(const FinsAddress& address);

}  // namespace nx::omron
