// The data type of one value: of a scan tag (an array tag's element type, else its own), or of
// a bare type code where no record says whether it is an array (an address check's type).
#pragma once

#include "common/values/datatype.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::kit {

// An array code gives its element's type, any other code itself.
constexpr int ScalarType(int type) { return type >= kArrayDataTypeOffset ? type - kArrayDataTypeOffset : type; }

inline DATATYPE ElementType(const CScanTag& record) {
  const int type = record.dataType;
  return static_cast<DATATYPE>(record.flags.isArray && type >= DATATYPE_STRING_ARRAY ? type - DATATYPE_STRING_ARRAY
                                                                                     : type);
}

}  // namespace nx::kit
