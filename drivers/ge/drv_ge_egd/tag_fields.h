// What drv_ParseTagAddress keeps of an EGD tag in its scan tag: the point it names (kind,
// exchange ID and number, range, reference, point) and, for an array, its shape and bytes.
// Every EGD tag is read on its own from the exchange's image, never in a block.
#pragma once

#include <cstdint>

#include "drivers/ge/drv_ge_egd/egd_address.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ge::egd {

struct EgdTagFields {
  EgdKind kind = EgdKind::Consumer;
  bool isArray = false;
  std::int16_t reference = -1;
  std::int32_t exchangeId = 0;
  std::int32_t exchangeNumber = 0;
  std::int32_t rangeIndex = 0;
  std::int32_t point = 0;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t arrayBytes = 0;
};

// The fields of a checked address.
EgdTagFields TagFieldsOf(const EgdAddress& address);

inline const EgdTagFields& FieldsOf(const CScanTag& record) { return TagFields<EgdTagFields>(record); }

}  // namespace nx::ge::egd
