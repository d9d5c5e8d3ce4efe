// The address hints of a register table ('3' internal, '4' holding) that the Honeywell drivers
// over Modbus TCP show with their models: the bits of its registers, then the range of each
// type, each followed by its array form where the driver takes arrays. `highest`: the number
// the 16-bit ranges end at (32-bit ones one lower).
#pragma once

#include <span>

#include "common/values/datatype.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::hc900 {

void AddRegisterHints(CModelInfo& info, WCHAR area, std::span<const DATATYPE> types, bool arrays, int highest = 65536);

}  // namespace nx::hc900
