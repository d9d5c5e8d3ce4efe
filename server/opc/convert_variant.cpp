#include "server/opc/convert_variant.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace nx::opc {

namespace {

// One array element read from the source: an integer (with its sign) or a floating point
// value.
struct Number {
  bool floating = false;
  std::int64_t integer = 0;
  double real = 0;
};

bool IsNumericElement(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      return true;
    default:
      return false;
  }
}

bool IsTargetElement(VARTYPE vt) { return IsNumericElement(vt) || vt == VT_BOOL || vt == VT_BSTR; }

std::size_t ElementSize(VARTYPE vt) {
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
    case VT_R4:
      return 4;
    case VT_BSTR:
      return sizeof(BSTR);
    default:
      return 8;
  }
}

template <typename T>
T Load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(void* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

Number Read(VARTYPE vt, const void* at) {
  Number number;
  switch (vt) {
    case VT_I1:
      number.integer = Load<std::int8_t>(at);
      break;
    case VT_UI1:
      number.integer = Load<std::uint8_t>(at);
      break;
    case VT_I2:
      number.integer = Load<std::int16_t>(at);
      break;
    case VT_UI2:
      number.integer = Load<std::uint16_t>(at);
      break;
    case VT_I4:
      number.integer = Load<std::int32_t>(at);
      break;
    case VT_UI4:
      number.integer = Load<std::uint32_t>(at);
      break;
    case VT_R4:
      number.floating = true;
      number.real = Load<float>(at);
      break;
    default:  // VT_R8, VT_DATE
      number.floating = true;
      number.real = Load<double>(at);
      break;
  }
  return number;
}

// The value truncated towards zero as a 64-bit integer; NaN gives 0, values beyond the range
// saturate (the destination width then cuts them).
std::int64_t Truncated(const Number& number) {
  if (!number.floating) return number.integer;
  if (std::isnan(number.real)) return 0;
  const double cut = std::trunc(number.real);
  if (cut <= static_cast<double>(std::numeric_limits<std::int64_t>::min())) {
    return std::numeric_limits<std::int64_t>::min();
  }
  if (cut >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(cut);
}

std::u16string Text(const Number& number) {
  char buffer[400];
  const auto end = number.floating
                       ? std::to_chars(buffer, buffer + sizeof buffer, number.real, std::chars_format::fixed, 6).ptr
                       : std::to_chars(buffer, buffer + sizeof buffer, number.integer).ptr;
  return std::u16string(buffer, end);
}

// Writes one element; false when it cannot be made (a text that cannot be allocated).
bool Write(VARTYPE vt, void* at, const Number& number) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      Store(at, static_cast<std::uint8_t>(Truncated(number)));
      return true;
    case VT_I2:
    case VT_UI2:
      Store(at, static_cast<std::uint16_t>(Truncated(number)));
      return true;
    case VT_I4:
    case VT_UI4:
      Store(at, static_cast<std::uint32_t>(Truncated(number)));
      return true;
    case VT_R4:
      Store(at, static_cast<float>(number.floating ? number.real : static_cast<double>(number.integer)));
      return true;
    case VT_R8:
    case VT_DATE:
      Store(at, number.floating ? number.real : static_cast<double>(number.integer));
      return true;
    case VT_BOOL:
      Store(at, Truncated(number) != 0 ? VARIANT_TRUE : VARIANT_FALSE);
      return true;
    default: {  // VT_BSTR
      const BSTR text = SysAllocString(Text(number).c_str());
      Store(at, text);
      return text != nullptr;
    }
  }
}

HRESULT ConvertArray(VARIANT* destination, const VARIANT* source, VARTYPE requested) {
  if (source->vt == requested) return VariantCopy(destination, source);
  if ((source->vt & VT_ARRAY) == 0 || (source->vt & VT_BYREF) != 0 || source->parray == nullptr ||
      SafeArrayGetDim(source->parray) != 1) {
    return DISP_E_TYPEMISMATCH;
  }
  const VARTYPE from = source->vt & VT_TYPEMASK;
  const VARTYPE to = requested & VT_TYPEMASK;
  if (!IsNumericElement(from) || !IsTargetElement(to)) return DISP_E_TYPEMISMATCH;

  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(source->parray, 1, &lower);
  SafeArrayGetUBound(source->parray, 1, &upper);
  const ULONG count = upper >= lower ? static_cast<ULONG>(upper - lower + 1) : 0;
  SAFEARRAYBOUND bound{count, 0};
  SAFEARRAY* converted = SafeArrayCreate(to, 1, &bound);
  if (converted == nullptr) return E_OUTOFMEMORY;

  void* in = nullptr;
  void* out = nullptr;
  SafeArrayAccessData(source->parray, &in);
  SafeArrayAccessData(converted, &out);
  bool whole = true;
  for (ULONG i = 0; i < count && whole; ++i) {
    const Number number = Read(from, static_cast<const char*>(in) + i * ElementSize(from));
    whole = Write(to, static_cast<char*>(out) + i * ElementSize(to), number);
  }
  SafeArrayUnaccessData(converted);
  SafeArrayUnaccessData(source->parray);
  if (!whole) {
    SafeArrayDestroy(converted);
    return E_OUTOFMEMORY;
  }
  VariantClear(destination);
  destination->vt = requested;
  destination->parray = converted;
  return S_OK;
}

}  // namespace

HRESULT ConvertVariant(VARIANT* destination, const VARIANT* source, LCID lcid, USHORT flags, VARTYPE requested,
                       bool arrayRules) {
  if (arrayRules && (destination == nullptr || source == nullptr)) return E_INVALIDARG;
  if (!arrayRules || (requested & VT_ARRAY) == 0) {
    return lcid != 0 ? VariantChangeTypeEx(destination, source, lcid, flags, requested)
                     : VariantChangeType(destination, source, flags, requested);
  }
  if (destination == source) {
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT result = ConvertArray(&converted, source, requested);
    if (SUCCEEDED(result)) {
      VariantClear(destination);
      *destination = converted;
    }
    return result;
  }
  return ConvertArray(destination, source, requested);
}

std::uint32_t MillisecondsBetween(const FILETIME& a, const FILETIME& b) {
  const auto ticks = [](const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  const std::uint64_t x = ticks(a), y = ticks(b);
  const std::uint64_t milliseconds = (x > y ? x - y : y - x) / 10000;
  return milliseconds >= 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(milliseconds);
}

}  // namespace nx::opc
