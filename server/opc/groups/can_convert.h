// Whether an item whose tag delivers values of the canonical type may hand them to its client
// in the requested type. Without the data type handling of OPC DA 2.05A only widening numeric
// conversions and conversions to text are accepted; with it, any conversion that succeeds for a
// zero of the canonical type (a text "0") is accepted, arrays only to arrays.
#pragma once

#include "platform/com/variant.h"

namespace nx::opc {

bool CanConvert(VARTYPE requested, VARTYPE canonical, bool dataTypeHandling205A, LCID lcid);

}  // namespace nx::opc
