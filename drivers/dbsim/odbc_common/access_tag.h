// The driver's record of one tag address of a device (shared by every tag with that
// address) with its read cache, and the fields the driver keeps in each scan tag.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/vallib_3/tag_fields.h"

namespace nx::odbc_common {

struct CAccessTag {
  std::u16string address;
  int references = 0;
  // The value of the last read and the requery it came from (0: none yet).
  uint64_t cachedRequery = 0;
  std::u16string cachedText;
  double cachedDate = 0;
};

// The driver area of a scan tag.
struct OdbcTagFields {
  CAccessTag* accessTag;
  int lastMessageId;   // the message last logged about the tag (0: none)
  int parameterIndex;  // stored procedures: the parameter (-1: not looked up)
  bool internalTag;
};

}  // namespace nx::odbc_common
