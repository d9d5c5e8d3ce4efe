// The OptiLogic driver's fields of a scan tag: the address's row, slot, kind, index (a packed
// Boolean point's byte), decimals and bit mask, and the two flags the request cycle keeps per
// tag: the address message logged once, and a bit write's read done. Every tag but an array is
// a member of one of its device's two blocks: panel items, and the base's and slots' items.
#pragma once

#include <cstdint>

#include "drivers/twincat_optilogic/optidrv/addresses.h"

class CScanTag;

namespace nx::optilogic {

struct OptiTagFields {
  std::int16_t row = -1;
  std::int8_t slot = -1;  // -1: none given
  ItemKind kind = ItemKind::Slot;
  std::int16_t index = -1;
  std::int8_t decimals = -1;
  std::uint8_t bitMask = 0;  // 0: none
  std::uint8_t arrayBytes = 0;
  bool logged = false;
  bool imageFresh = false;
};

// Fills the record's fields and its block keys (arrays are read on their own).
void PlaceOptiTag(CScanTag& record, const OptiAddress& address, int deviceNumber);

OptiTagFields& OptiFieldsOf(CScanTag& record);
const OptiTagFields& OptiFieldsOf(const CScanTag& record);

}  // namespace nx::optilogic
