// The tag addresses of the FX Net driver: "X17" and "Y377" (octal), "M100", "S992", "T5",
// "C200", "TS5", "CS240", "D100", "D100 L" (a 32-bit value: the "L" after a blank), and on all
// but "FX Open" M and D from 8000 up as the special relays and registers. The check turns an
// address, a data type and an access into a validation code and the address's place in its
// device's read blocks: which points are read together, and whether in words (16 points a word)
// or one character a point (the bit-offset blocks); the canonical form is what the server keeps
// as the tag's address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/mitsubishi/common/fx_models.h"

namespace nx::mitsubishi {

// The validation codes (the framework turns them into its messages).
enum FxNetAddressCode : int {
  kFxNetValid = 0,
  kFxNetSyntax = 1,
  kFxNetTypeNotValid = 2,
  kFxNetReadOnly = 3,
  kFxNetUnknownModel = 4,  // the device's model is none of the driver's
  kFxNetOutOfRange = 5,
};

struct FxNetAddress {
  FxController controller = FxController::FX;
  FxDevice device = FxDevice::X;
  std::int32_t number = 0;
  bool longSuffix = false;  // " L"
  DATATYPE type = DATATYPE_DEFAULT;
  int access = -1;  // 0 read-only, 1 read/write
  // The place in the read blocks: the block's first point (or counter, or register), the
  // tag's byte offset in the block (in bits for a bit-offset block) and its bit mask.
  std::int32_t blockStart = 0;
  std::uint32_t offset = 0;
  std::uint16_t mask = 0;
  bool bitOffset = false;    // the block is read one character a point
  bool longCounter = false;  // a 32-bit counter (C200 up)
};

// Checks `text` for a device of `model` (an index of kFxNetModelNames; -1: none of them).
// `dataType` comes in as DATATYPE_DEFAULT or a type and goes out as the type chosen; `access`
// comes in as -1 (the default) or 0/1 (1: writes wanted) and goes out as the access chosen.
int CheckFxNetAddress(int model, std::u16string_view text, int& dataType, int& access, FxNetAddress& address);

std::u16string FxNetCanonicalForm(const FxNetAddress& address);

}  // namespace nx::mitsubishi
