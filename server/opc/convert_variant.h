// Conversion of tag values to the types OPC clients ask for, and the distance between two
// file times used by the max-age rules.
#pragma once

#include <cstdint>

#include "platform/com/variant.h"
#include "platform/win/time.h"

namespace nx::opc {

// Converts `source` to `requested` into `destination`. Without `arrayRules` (the compliance
// option for the data type handling of OPC DA 2.05A), or for a requested type without
// VT_ARRAY, this is the system conversion: VariantChangeTypeEx when `lcid` is not 0, else
// VariantChangeType. With the option and an array requested:
// - the same type is copied;
// - otherwise the source must be a one-dimensional array (else DISP_E_TYPEMISMATCH); each
//   element of VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4, VT_R8 or VT_DATE becomes
//   one of those or VT_BOOL or VT_BSTR: integers are cut to the destination width, floating
//   point values truncated towards zero, booleans are "not 0", texts are "%d" or "%f";
// - any other pair gives DISP_E_TYPEMISMATCH and leaves the destination as it was.
// The result array has lower bound 0.
HRESULT ConvertVariant(VARIANT* destination, const VARIANT* source, LCID lcid, USHORT flags, VARTYPE requested,
                       bool arrayRules);

// |a - b| in milliseconds; 0xFFFFFFFF for 0xFFFFFFFF ms or more.
std::uint32_t MillisecondsBetween(const FILETIME& a, const FILETIME& b);

}  // namespace nx::opc
