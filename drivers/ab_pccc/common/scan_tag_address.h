// A scan tag's place in the PCCC library's terms, for the drivers whose tag fields keep the
// frame's file, element and sizes (`model`, `fileTypeCode`, `fileNumber`, `element`, `bitMask`,
// `readSize`, `subElementOffset`, `oddLength`): its address, and whether it is read on its own.
#pragma once

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ab_pccc {

inline bool IsArrayType(int type) { return type >= DATATYPE_STRING_ARRAY; }
// Strings and arrays are read on their own, not from a block.
inline bool OwnRead(const CScanTag& tag) { return tag.dataType == DATATYPE_STRING || IsArrayType(tag.dataType); }

template <class Fields>
pccc::PcccAddress ScanTagAddress(const CScanTag& tag, const Fields& f) {
  pccc::PcccAddress a;
  a.model = f.model;
  a.fileTypeCode = f.fileTypeCode;
  a.frameFileNumber = f.fileNumber;
  a.frameElement = f.element;
  a.bitMask = f.bitMask;
  a.readSize = f.readSize;
  a.subElementOffset = f.subElementOffset;
  a.oddLength = f.oddLength;
  if (IsArrayType(tag.dataType)) {
    a.arrayRows = std::max<WORD>(tag.arrayRows, 1);
    a.arrayColumns = std::max<WORD>(tag.arrayColumns, 1);
    a.elementCount = a.arrayRows * a.arrayColumns;
  }
  return a;
}

}  // namespace nx::ab_pccc
