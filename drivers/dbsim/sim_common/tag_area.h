// What the simulation drivers keep in a scan tag's driver area: the area kind, the register
// or string number, the bit mask and, for a value function, its item and the table that
// holds it.
#pragma once

#include <cstddef>

#include "drivers/dbsim/sim_common/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/win/types.h"

namespace nx::dbsim {

class CSimFunction;
class CSimFunctionTable;

struct TagArea {
  int kind = 0;
  int number = 0;
  DWORD mask = 0;
  CSimFunction* item = nullptr;
  CSimFunctionTable* table = nullptr;
};

static_assert(ScanTagFields<TagArea>);

inline TagArea AreaOf(const CScanTag& record) { return TagFields<TagArea>(record); }

inline void StoreArea(CScanTag& record, const TagArea& area) { SetTagFields(record, area); }

// The value's shape as the parse left it in the record and its area.
inline ValueShape ShapeOf(const CScanTag& record, const TagArea& area) {
  const int type = ScalarType(record.dataType);
  return ValueShape{.type = type,
                    .isArray = record.flags.isArray,
                    .length = record.dataSize > 0 ? static_cast<std::size_t>(record.dataSize) : 0,
                    .mask = area.mask};
}

}  // namespace nx::dbsim
