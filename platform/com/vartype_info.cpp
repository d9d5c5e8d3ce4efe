/*
 * Holds the rules for type codes: the element size table also decides which array types are valid,
 * so adding a size there makes IsValidVarType accept that array.
 */
#include "platform/com/vartype_info.h"

#include "platform/com/variant.h"

namespace nx::com {
namespace {

// VT_VARIANT is left out because a value may only refer to one; code 15 falls in the gap.
bool IsScalarType(VARTYPE vt) { return (vt <= VT_DECIMAL && vt != VT_VARIANT) || (vt >= VT_I1 && vt <= VT_UINT); }

}  // namespace

ULONG ArrayElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

bool IsValidVarType(VARTYPE vt) {
  const VARTYPE base = vt & VT_TYPEMASK;
  // Rejects stray bits such as 0x1000 or 0x8000.
  if ((vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0) return false;
  if ((vt & VT_ARRAY) != 0) return ArrayElementSize(base) != 0;
  if ((vt & VT_BYREF) != 0) return base != VT_EMPTY && base != VT_NULL && (IsScalarType(base) || base == VT_VARIANT);
  return IsScalarType(base);
}

}  // namespace nx::com
