#include "platform/com/variant.h"

#include <cstdint>
#include <cstring>

#include "platform/com/vartype_info.h"

namespace {

bool IsObject(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

// A plain value that owns nothing (no string, object, array or reference): the values that
// data changes carry, cleared and copied without the general checks.
bool OwnsNothing(VARTYPE vt) {
  constexpr auto bit = [](VARTYPE type) { return std::uint32_t{1} << type; };
  constexpr std::uint32_t kPlain = bit(VT_EMPTY) | bit(VT_NULL) | bit(VT_I2) | bit(VT_I4) | bit(VT_R4) | bit(VT_R8) |
                                   bit(VT_CY) | bit(VT_DATE) | bit(VT_ERROR) | bit(VT_BOOL) | bit(VT_DECIMAL) |
                                   bit(VT_I1) | bit(VT_UI1) | bit(VT_UI2) | bit(VT_UI4) | bit(VT_I8) | bit(VT_UI8) |
                                   bit(VT_INT) | bit(VT_UINT);
  return vt < 32 && ((kPlain >> vt) & 1) != 0;
}

// Copies what `source` owns into `copy`, which holds the source's 16 bytes on entry.
HRESULT DuplicateOwned(const VARIANT& source, VARIANT& copy) {
  if ((source.vt & VT_BYREF) != 0) return S_OK;
  if ((source.vt & VT_ARRAY) != 0) return SafeArrayCopy(source.parray, &copy.parray);
  if (source.vt == VT_BSTR && source.bstrVal != nullptr) {
    copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source.bstrVal), SysStringByteLen(source.bstrVal));
    return copy.bstrVal == nullptr ? E_OUTOFMEMORY : S_OK;
  }
  if (IsObject(source.vt) && source.punkVal != nullptr) source.punkVal->AddRef();
  return S_OK;
}

}  // namespace

void VariantInit(VARIANTARG* value) {
  if (value != nullptr) std::memset(value, 0, sizeof(VARIANT));
}

HRESULT VariantClear(VARIANTARG* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (OwnsNothing(value->vt)) {
    std::memset(value, 0, sizeof(VARIANT));
    return S_OK;
  }
  if (!nx::com::IsValidVarType(value->vt)) return DISP_E_BADVARTYPE;
  if ((value->vt & VT_BYREF) == 0) {
    if ((value->vt & VT_ARRAY) != 0) {
      const HRESULT hr = SafeArrayDestroy(value->parray);
      if (FAILED(hr)) return hr;
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if (IsObject(value->vt) && value->punkVal != nullptr) {
      value->punkVal->Release();
    }
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (destination == source) return S_OK;
  if (OwnsNothing(source->vt) && OwnsNothing(destination->vt)) {
    *destination = *source;
    return S_OK;
  }
  if (!nx::com::IsValidVarType(source->vt)) return DISP_E_BADVARTYPE;
  // Copy first: the source may be owned by the destination (an element of its array).
  VARIANT copy = *source;
  HRESULT hr = DuplicateOwned(*source, copy);
  if (FAILED(hr)) return hr;
  hr = VariantClear(destination);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *destination = copy;
  return S_OK;
}
