// Tag values from a point's bytes in an exchange image, and back: numbers little endian, BCD
// and LBCD as four and eight digits, a Boolean one bit of a bit reference, arrays the array's
// bytes (BCD elements converted each). Every access is bounded by the exchange's data length.
#pragma once

#include "common/values/datatype.h"
#include "drivers/ge/drv_ge_egd/exchange.h"
#include "drivers/ge/drv_ge_egd/tag_fields.h"

class CVariantValue;

namespace nx::ge::egd {

// The value of the point `fields` names in `exchange` (its scalar or array type `type`); false
// when the range is gone, the bytes lie beyond the image or the type has no conversion.
bool ReadPointValue(const CEgdExchange& exchange, const EgdTagFields& fields, DATATYPE type, CVariantValue& value);
// `value` into the point's bytes; false as ReadPointValue (nothing is changed then).
bool WritePointValue(CEgdExchange& exchange, const EgdTagFields& fields, DATATYPE type, const CVariantValue& value);

}  // namespace nx::ge::egd
