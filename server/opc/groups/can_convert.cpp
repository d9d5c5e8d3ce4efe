#include "server/opc/groups/can_convert.h"

#include <initializer_list>

#include "platform/com/bstr.h"
#include "server/opc/convert_variant.h"

namespace nx::opc {
namespace {

bool IsOneOf(VARTYPE vt, std::initializer_list<VARTYPE> types) {
  for (const VARTYPE type : types) {
    if (type == vt) return true;
  }
  return false;
}

// A zero of the element type `vt` (the text "0" for strings).
void MakeZero(VARIANT& value, VARTYPE vt) {
  VariantInit(&value);
  value.vt = vt;
  if (vt == VT_BSTR) value.bstrVal = SysAllocString(u"0");
}

bool ConvertsByTrial(VARTYPE requested, VARTYPE canonical, LCID lcid) {
  if (((requested & VT_ARRAY) != 0) != ((canonical & VT_ARRAY) != 0)) return false;
  const VARTYPE from = canonical & VT_TYPEMASK;
  const VARTYPE to = requested & VT_TYPEMASK;
  VARIANT zero, result;
  MakeZero(zero, from);
  VariantInit(&result);
  const HRESULT converted = ConvertVariant(&result, &zero, lcid, 0, to, false);
  VariantClear(&result);
  VariantClear(&zero);
  return SUCCEEDED(converted) || (from == VT_BSTR && to == VT_DATE);
}

bool ConvertsByTable(VARTYPE requested, VARTYPE canonical) {
  if ((requested & VT_ARRAY) != 0 || (canonical & VT_ARRAY) != 0) return false;
  const VARTYPE from = canonical & ~VT_BYREF;
  switch (from) {
    case VT_I2:
    case VT_UI2:
      return !IsOneOf(requested, {VT_I1, VT_UI1});
    case VT_I4:
    case VT_UI4:
      return !IsOneOf(requested, {VT_I1, VT_UI1, VT_I2, VT_UI2});
    case VT_R4:
      return !IsOneOf(requested, {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4});
    case VT_R8:
      return !IsOneOf(requested, {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4});
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CanConvert(VARTYPE requested, VARTYPE canonical, bool dataTypeHandling205A, LCID lcid) {
  if (requested == canonical) return true;
  if (dataTypeHandling205A) return ConvertsByTrial(requested, canonical, lcid);
  return ConvertsByTable(requested, canonical);
}

}  // namespace nx::opc
