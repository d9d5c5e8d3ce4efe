#include "server/opc/groups/deadband.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/com/vartype_info.h"

namespace nx::opc {
namespace {

// The range's width when the deadband can be applied to it, else 0.
double UsableRange(double low, double high) {
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return 0;
  if (std::fabs(low) >= FLT_MAX || std::fabs(high) >= FLT_MAX) return 0;
  return high - low;
}

// A number as a double from the bytes of one element (or a VARIANT's data) of type `vt`.
double NumberAt(const void* at, VARTYPE vt) {
  switch (vt) {
    case VT_I1:
      return *static_cast<const signed char*>(at);
    case VT_UI1:
      return *static_cast<const unsigned char*>(at);
    case VT_I2:
      return *static_cast<const SHORT*>(at);
    case VT_UI2:
      return *static_cast<const USHORT*>(at);
    case VT_I4:
      return *static_cast<const LONG*>(at);
    case VT_UI4:
      return *static_cast<const ULONG*>(at);
    case VT_R4:
      return *static_cast<const FLOAT*>(at);
    default:
      return *static_cast<const DOUBLE*>(at);
  }
}

bool IsReal(VARTYPE vt) { return vt == VT_R4 || vt == VT_R8; }

// Whether the bytes of two numbers of one type differ, compared as one word of their size
// (`size` is that of a number type).
template <typename Word>
bool WordsDiffer(const void* a, const void* b) {
  Word x;
  Word y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x != y;
}
bool BytesDiffer(const void* a, const void* b, std::size_t size) {
  switch (size) {
    case 1:
      return WordsDiffer<std::uint8_t>(a, b);
    case 2:
      return WordsDiffer<std::uint16_t>(a, b);
    case 4:
      return WordsDiffer<std::uint32_t>(a, b);
    case 8:
      return WordsDiffer<std::uint64_t>(a, b);
    default:
      return std::memcmp(a, b, size) != 0;
  }
}

// Unequal as numbers, or equal with other bits (+0 and -0, NaN).
bool Differ(const void* a, const void* b, VARTYPE vt) {
  const std::size_t size = com::ArrayElementSize(vt);
  if (!IsReal(vt)) return BytesDiffer(a, b, size);
  return NumberAt(a, vt) != NumberAt(b, vt) || BytesDiffer(a, b, size);
}

// Whether the difference of two numbers of type `vt` passes the deadband (which is not 0).
bool PassesDeadband(const void* value, const void* current, VARTYPE vt, double deadband, double range) {
  const double a = NumberAt(value, vt), b = NumberAt(current, vt);
  if (range == 0) return Differ(value, current, vt);
  if (vt == VT_R8) return std::fabs(a / range - b / range) > deadband;
  return std::fabs(a - b) > range * deadband;
}

bool IsNumber(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_R8:
      return true;
    default:
      return false;
  }
}

bool SameShape(const SAFEARRAY& a, const SAFEARRAY& b) {
  if (a.cDims != b.cDims || a.cbElements != b.cbElements) return false;
  for (USHORT d = 0; d < a.cDims; ++d) {
    if (a.rgsabound[d].cElements != b.rgsabound[d].cElements || a.rgsabound[d].lLbound != b.rgsabound[d].lLbound)
      return false;
  }
  return true;
}

bool ArraysEqual(const SAFEARRAY* a, const SAFEARRAY* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (!SameShape(*a, *b)) return false;
  const std::size_t bytes = SafeArrayElementCount(*a) * a->cbElements;
  return bytes == 0 || std::memcmp(a->pvData, b->pvData, bytes) == 0;
}

bool ArrayChanged(const VARIANT& value, const VARIANT& current, double deadband, double range) {
  const VARTYPE element = value.vt & VT_TYPEMASK;
  if (element == VT_BSTR) return false;
  if (element == VT_BOOL) return !ArraysEqual(value.parray, current.parray);
  if (!IsNumber(element)) return true;
  if (deadband == 0) return !ArraysEqual(value.parray, current.parray);
  const SAFEARRAY* a = value.parray;
  const SAFEARRAY* b = current.parray;
  if (a == nullptr || b == nullptr) return a != b;
  if (!SameShape(*a, *b) || a->cbElements != com::ArrayElementSize(element)) return true;
  const auto* at = static_cast<const BYTE*>(a->pvData);
  const auto* bt = static_cast<const BYTE*>(b->pvData);
  const std::size_t count = SafeArrayElementCount(*a);
  for (std::size_t i = 0; i < count; ++i) {
    if (PassesDeadband(at + i * a->cbElements, bt + i * b->cbElements, element, deadband, range)) return true;
  }
  return false;
}

bool StringsDiffer(BSTR a, BSTR b) {
  const UINT length = SysStringByteLen(a);
  if (length != SysStringByteLen(b)) return true;
  return length != 0 && std::memcmp(a, b, length) != 0;
}

}  // namespace

bool ExceedsDeadband(const VARIANT& value, const VARIANT& current, double deadband, double low, double high) {
  if (value.vt != current.vt) return true;
  if ((value.vt & VT_ARRAY) != 0) return ArrayChanged(value, current, deadband, UsableRange(low, high));
  switch (value.vt) {
    case VT_EMPTY:
      return false;
    case VT_BOOL:
      return (value.boolVal != 0) != (current.boolVal != 0);
    case VT_BSTR:
      return StringsDiffer(value.bstrVal, current.bstrVal);
    case VT_DATE:
      return value.date != current.date;
    default:
      break;
  }
  if (!IsNumber(value.vt)) return true;
  if (!Differ(&value.llVal, &current.llVal, value.vt)) return false;
  return deadband == 0 || PassesDeadband(&value.llVal, &current.llVal, value.vt, deadband, UsableRange(low, high));
}

}  // namespace nx::opc
