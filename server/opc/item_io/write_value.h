// The value a client's write hands to the tag database: booleans made VARIANT_TRUE, and a value
// of another type converted to the item's canonical type by the conversion rules in force.
#pragma once

#include "platform/com/variant.h"

namespace nx::opc {

// Fills `converted` with what to write of `value` for an item of `canonical` type, converting
// with `lcid` (0: no locale). OPC_E_BADTYPE for an empty value under the OPC DA 2.05A data type
// handling; a failed conversion's result.
HRESULT PrepareWriteValue(const VARIANT& value, VARTYPE canonical, LCID lcid, VARIANT& converted);

}  // namespace nx::opc
