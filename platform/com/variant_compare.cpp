/*
 * Decides whether two values differ by comparing type codes first and contents second. Arrays are
 * compared by shape and then by elements, strings by length and characters, and remaining values
 * by their raw bytes. Nothing is converted, so 1 as VT_I2 differs from 1 as VT_I4.
 */
#include "platform/com/variant_compare.h"

#include <cstring>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/com/vartype_info.h"

namespace nx::com {
namespace {

bool StringsDiffer(BSTR a, BSTR b) {
  const UINT length = SysStringLen(a);
  // A null BSTR has length 0 and so equals an empty one; memcmp is then skipped.
  return length != SysStringLen(b) || (length != 0 && std::memcmp(a, b, length * sizeof(WCHAR)) != 0);
}

ULONG ElementCount(SAFEARRAY* array) {
  ULONG count = 1;
  for (USHORT dim = 0; dim < array->cDims; ++dim) count *= array->rgsabound[dim].cElements;
  return count;
}

bool ArraysDiffer(SAFEARRAY* a, SAFEARRAY* b, VARTYPE elementType) {
  if (a == nullptr || b == nullptr) return a != b;
  if (a->cDims != b->cDims || a->cbElements != b->cbElements) return true;
  for (USHORT dim = 0; dim < a->cDims; ++dim) {
    // Only the element counts matter; lower bounds are not compared.
    if (a->rgsabound[dim].cElements != b->rgsabound[dim].cElements) return true;
  }
  const ULONG count = ElementCount(a);
  // A BSTR array stores pointers, so comparing its bytes would report equal texts as different.
  if (elementType == VT_BSTR) {
    const auto* first = static_cast<BSTR*>(a->pvData);
    const auto* second = static_cast<BSTR*>(b->pvData);
    for (ULONG i = 0; i < count; ++i) {
      if (StringsDiffer(first[i], second[i])) return true;
    }
    return false;
  }
  return count != 0 && std::memcmp(a->pvData, b->pvData, count * a->cbElements) != 0;
}

}  // namespace

bool VariantsDiffer(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return true;
  if ((a.vt & VT_ARRAY) != 0) return ArraysDiffer(a.parray, b.parray, static_cast<VARTYPE>(a.vt & ~VT_ARRAY));
  switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return false;
    case VT_BSTR:
      return StringsDiffer(a.bstrVal, b.bstrVal);
    case VT_BOOL:
      // Any non-zero value is true, so 1 equals -1.
      return (a.boolVal != 0) != (b.boolVal != 0);
    default:
      // Object pointers have no element size and compare as all 8 bytes, by identity.
      return std::memcmp(&a.llVal, &b.llVal,
                         nx::com::ArrayElementSize(a.vt) != 0 ? nx::com::ArrayElementSize(a.vt) : sizeof(a.llVal)) != 0;
  }
}

}  // namespace nx::com
