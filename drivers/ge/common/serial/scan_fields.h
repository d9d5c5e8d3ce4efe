// What the GE serial engines keep of a checked address in a scan tag.
#pragma once

#include <cstdint>

#include "drivers/ge/common/addressing/ge_address.h"

namespace nx::ge {

struct GeSerialScanFields {
  std::int32_t memoryType = 0;
  std::int32_t offset = 0;
  std::int32_t wordSelector = 0;
  std::int32_t accessSelector = 0;  // the selector of a single write
  bool discrete = false;
  bool privilegeForReads = false;  // the model needs a privilege change before reads
  bool thirtyTwoBit = false;       // a single Long, DWord, Float or LBCD in word memory
  bool highByteFirst = false;
  bool errorReported = false;
};

// `dataType` is the type the check gave back.
GeSerialScanFields GeSerialScanFieldsOf(const _tagGEADDRESS& address, int dataType);

}  // namespace nx::ge
