// The data type of one value: of a scan tag (an array tag's element type, else its own), or of
// a bare type code where no record says whether it is an array (an address check's type).
#pragma once

#include "common/values/datatype.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::kit {

// An array code gives its element's type, any other code itself (common/values/datatype.h).
using ::ScalarType;

// The type of one of the record's values: an array tag's element type, any other tag's own.
inline DATATYPE ElementType(const CScanTag& record) {
  return static_cast<DATATYPE>(record.flags.isArray ? ScalarType(record.dataType) : record.dataType);
}

}  // namespace nx::kit
