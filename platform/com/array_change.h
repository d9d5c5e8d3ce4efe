// Converting an array value to another element type, element by element, as OPC clients ask
// for array items in a requested type (VT_ARRAY | VT_R8 of an item held as VT_ARRAY | VT_I2).
#pragma once

#include "platform/com/variant.h"

namespace nx::com {

// Converts the array in `source` (VT_ARRAY | t, or a reference to one) into a new array of
// the element type of `vt` (which must have VT_ARRAY) with the same dimensions and bounds,
// each element by VariantChangeType's rules with `flags`; VT_VARIANT elements on either side
// are converted from or copied into variants. The same element type gives a copy. Results:
// DISP_E_TYPEMISMATCH for a source that is no array or an element type VariantChangeType
// cannot reach, DISP_E_BADVARTYPE for a `vt` without VT_ARRAY, the first failing element's
// result (DISP_E_OVERFLOW, DISP_E_TYPEMISMATCH) otherwise; on failure the destination is left
// as it was.
HRESULT ChangeArrayType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE vt);

}  // namespace nx::com
