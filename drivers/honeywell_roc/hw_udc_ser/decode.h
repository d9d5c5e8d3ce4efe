// Tag values from what the reads brought: a block's data kept for its members (registers and
// group values as the wire carries them, coils packed from the block's first), a member's value
// from its block, and an array's or a tag's own read straight into its value.
#pragma once

#include <span>

#include "platform/win/types.h"

class CScanTag;

namespace nx::udc_ser {

// The value of a tag from the data at its start: a coil (bit `coilBit` of the first byte), a
// register bit, a 16- or 32-bit value in the record's word order (a Float whose exponent bits
// are all ones or all zeros reads as 0.0), BCD and LBCD from their digits. False for a type
// without a conversion or data too short.
bool DecodeValue(CScanTag& record, std::span<const BYTE> data, unsigned coilBit);

// A member's value from its block's data.
bool DecodeMember(CScanTag& record);

// The reply's data into the block of a block record (coils from the first coil asked for).
// False when the record has no data area.
bool StoreBlockData(CScanTag& record, std::span<const BYTE> data);

// The reply's registers into an array tag's elements. False when they do not fit.
bool StoreArrayData(CScanTag& record, std::span<const BYTE> data);

}  // namespace nx::udc_ser
