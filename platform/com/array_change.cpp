#include "platform/com/array_change.h"

#include <cstring>
#include <vector>

#include "platform/com/vartype_info.h"

namespace nx::com {
namespace {

// The array a value holds, directly or by reference; null for anything else.
SAFEARRAY* ArrayOf(const VARIANT& value) {
  if ((value.vt & VT_ARRAY) == 0) return nullptr;
  if ((value.vt & VT_BYREF) == 0) return value.parray;
  return value.pparray != nullptr ? *value.pparray : nullptr;
}

// Element `index` (in storage order) as a VARIANT that shares what it points to.
VARIANT ElementAt(SAFEARRAY& array, VARTYPE type, std::size_t index) {
  const BYTE* element = static_cast<const BYTE*>(array.pvData) + index * array.cbElements;
  if (type == VT_VARIANT) return *reinterpret_cast<const VARIANT*>(element);
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  std::memcpy(&value.llVal, element, array.cbElements);
  return value;
}

// Moves a converted value into element `index`.
void StoreAt(SAFEARRAY& array, VARTYPE type, std::size_t index, VARIANT& value) {
  BYTE* element = static_cast<BYTE*>(array.pvData) + index * array.cbElements;
  if (type == VT_VARIANT) {
    std::memcpy(element, &value, sizeof value);
  } else {
    std::memcpy(element, &value.llVal, array.cbElements);
  }
  VariantInit(&value);
}

// A new, empty array of `type` with the dimensions and bounds of `source`.
SAFEARRAY* SameShape(SAFEARRAY& source, VARTYPE type) {
  // The descriptor keeps its bounds in reverse order; SafeArrayCreate takes dimension 1 first.
  std::vector<SAFEARRAYBOUND> bounds(source.rgsabound, source.rgsabound + source.cDims);
  std::vector<SAFEARRAYBOUND> declared(bounds.rbegin(), bounds.rend());
  return SafeArrayCreate(type, source.cDims, declared.data());
}

}  // namespace

HRESULT ChangeArrayType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE vt) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if ((vt & VT_ARRAY) == 0 || (vt & VT_BYREF) != 0 || !IsValidVarType(vt)) return DISP_E_BADVARTYPE;
  SAFEARRAY* array = ArrayOf(*source);
  if (array == nullptr || array->cDims == 0) return DISP_E_TYPEMISMATCH;
  const VARTYPE from = source->vt & VT_TYPEMASK;
  const VARTYPE to = vt & VT_TYPEMASK;
  if (from == to) return VariantChangeType(destination, source, flags, vt);

  SAFEARRAY* converted = SameShape(*array, to);
  if (converted == nullptr) return E_OUTOFMEMORY;
  const std::size_t count = SafeArrayElementCount(*array);
  HRESULT hr = S_OK;
  for (std::size_t i = 0; i < count && SUCCEEDED(hr); ++i) {
    const VARIANT element = ElementAt(*array, from, i);
    VARIANT value;
    VariantInit(&value);
    hr = to == VT_VARIANT ? VariantCopy(&value, &element) : VariantChangeType(&value, &element, flags, to);
    if (SUCCEEDED(hr)) StoreAt(*converted, to, i, value);
  }
  if (SUCCEEDED(hr)) hr = VariantClear(destination);
  if (FAILED(hr)) {
    SafeArrayDestroy(converted);
    return hr;
  }
  destination->vt = vt;
  destination->parray = converted;
  return S_OK;
}

}  // namespace nx::com
