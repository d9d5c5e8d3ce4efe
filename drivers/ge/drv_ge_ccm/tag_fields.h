// What the CCM engine keeps of a checked address in a scan tag, and a tag's place in the
// framework's blocks: a window of 64 registers, 128 bytes of I or Q, or 64 bits of the Series
// Six word-addressed range and group forms, of one device and memory type.
#pragma once

#include <cstdint>

#include "drivers/ge/drv_ge_ccm/addresses.h"

class CScanTag;

namespace nx::ge::ccm {

struct CcmTagFields {
  std::int32_t memoryType = 0;
  std::uint32_t targetAddress = 0;
  char readCharacter = '1';  // the memory type a read sends
  std::int32_t stringLength = 0;
  std::int32_t group = -1;
  std::int32_t model = -1;
  std::uint16_t registerImage = 0;  // the last bit write into a register
  bool valueHeld = false;           // a read of the tag was answered, or its read before a write
  bool bitOfRegister = false;
  bool wordRange = false;     // Series Six I or Q above 1024, or a group form
  std::uint8_t reported = 0;  // bit 0: an invalid request logged, bit 1: a framing error logged
};

// drv_ParseTagAddress's part after a good check.
void PlaceCcmTag(CScanTag& record, const CcmAddress& address, int modelIndex, int deviceNumber);

CcmTagFields& CcmFieldsOf(CScanTag& record);
const CcmTagFields& CcmFieldsOf(const CScanTag& record);

}  // namespace nx::ge::ccm
