// The data type of one value of a scan tag: an array tag's element type, else its own.
#pragma once

#include "common/values/datatype.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::kit {

inline DATATYPE ElementType(const CScanTag& record) {
  const int type = record.dataType;
  return static_cast<DATATYPE>(record.flags.isArray && type >= DATATYPE_STRING_ARRAY ? type - DATATYPE_STRING_ARRAY
                                                                                     : type);
}

}  // namespace nx::kit
