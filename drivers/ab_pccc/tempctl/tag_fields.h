// The driver's fields of a scan tag record: the checked address (variable type, address, status
// bit), what the engine does with it (an operation command, the attributes read) and how its
// Float values scale; and the tag's place in the read blocks, where one block holds an even
// address and the odd one after it.
#pragma once

#include <cstdint>

#include "drivers/ab_pccc/tempctl/addresses.h"

class CScanTag;

namespace nx::tempctl {

struct TempTagFields {
  std::uint8_t model = 0;
  char variableType[2] = {};
  std::uint16_t address = 0;
  std::int8_t bit = -1;
  std::uint8_t operation = 0;   // an operation command (SV other than SV:0503)
  std::uint8_t attributes = 0;  // SV:0503
  std::uint8_t scaledParameter = 0;
  std::int8_t scalingClass = -1;  // -1, 0 or 1
  std::uint8_t failureLogged = 0;
};

// Bytes of one value in the block data; two values a block.
inline constexpr int kValueBytes = 4;
inline constexpr int kBlockBufferBytes = 2 * kValueBytes;
// The controller attributes' text.
inline constexpr int kAttributesBytes = 10;

// Fills the record's driver area from the checked address and places the tag: C0, C1 and C3
// parameters in their blocks, operation commands and the attributes on their own.
// `analogInput`: the device's Input Type (the enhanced models' class 2 parameters).
void PlaceTag(CScanTag& record, int model, const CheckedAddress& address, bool analogInput, int driverNumber);

const TempTagFields& FieldsOf(const CScanTag& record);
TempTagFields& MutableFieldsOf(CScanTag& record);

// Block members: tags read with their block, not on their own.
bool IsBlockMember(const TempTagFields& fields);

}  // namespace nx::tempctl
