/*
 * Converts variants for OPC clients, either through the system conversion or, for arrays under the
 * array rules, element by element. ConvertVariant picks the route; ConvertArray then loads each
 * source element as a Number and Write stores it in the target type. The new array is complete
 * before the destination is touched, so a failed array conversion leaves the old value in place.
 * MillisecondsBetween stands apart and shares nothing with the conversion.
 */
#include "server/opc/convert_variant.h"

#include <charconv>
#include <cstring>
#include <string>

#include "common/values/number.h"
#include "platform/com/vartype_info.h"

namespace nx::opc {

namespace {

using values::Number;

bool IsNumericElement(VARTYPE vt) { return values::IsIntegerVarType(vt) || values::IsRealVarType(vt); }

// Wider than the source test: booleans and texts can be produced from numbers but are not accepted
// as source elements.
bool IsTargetElement(VARTYPE vt) { return IsNumericElement(vt) || vt == VT_BOOL || vt == VT_BSTR; }

// The value as a whole number: integers as they are, reals truncated toward zero.
std::int64_t Truncated(const Number& number) {
  return number.isReal ? values::TruncateToInt64(number.real) : number.integer;
}

// Whole numbers become plain digits and reals get six decimals, so 2.5 gives "2.500000". The
// largest double needs 309 digits, a sign, a point and six decimals, 317 characters in all, which
// fits the buffer.
std::u16string Text(const Number& number) {
  char buffer[400];
  const auto end = number.isReal
                       ? std::to_chars(buffer, buffer + sizeof buffer, number.real, std::chars_format::fixed, 6).ptr
                       : std::to_chars(buffer, buffer + sizeof buffer, number.integer).ptr;
  return std::u16string(buffer, end);
}

// Writes one element; false when it cannot be made (a text that cannot be allocated).
bool Write(VARTYPE vt, void* at, const Number& number) {
  if (vt == VT_BOOL) {
    // The fraction is cut before the test, so 0.7 becomes false and 1.2 true.
    const VARIANT_BOOL truth = Truncated(number) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    std::memcpy(at, &truth, sizeof truth);
    return true;
  }
  if (vt == VT_BSTR) {
    const BSTR text = SysAllocString(Text(number).c_str());
    std::memcpy(at, &text, sizeof text);
    return text != nullptr;
  }
  values::StoreNumberAt(at, vt, number);
  return true;
}

HRESULT ConvertArray(VARIANT* destination, const VARIANT* source, VARTYPE requested) {
  // An equal type is copied whole before the checks below, so it is not held to one dimension or
  // to numeric elements.
  if (source->vt == requested) return VariantCopy(destination, source);
  if ((source->vt & VT_ARRAY) == 0 || (source->vt & VT_BYREF) != 0 || source->parray == nullptr ||
      SafeArrayGetDim(source->parray) != 1) {
    return DISP_E_TYPEMISMATCH;
  }
  const VARTYPE from = source->vt & VT_TYPEMASK;
  const VARTYPE to = requested & VT_TYPEMASK;
  if (!IsNumericElement(from) || !IsTargetElement(to)) return DISP_E_TYPEMISMATCH;

  // These start values describe an empty array, so the count is 0 if the bounds cannot be read.
  // Bounds 3 to 7 give 7 - 3 + 1 = 5 elements, which the result holds at indexes 0 to 4.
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
    // Source and target advance by their own element sizes: from VT_I2 to VT_R8, element 3 is read
    // at byte 6 and written at byte 24.
    const Number number = values::LoadNumberAt(static_cast<const char*>(in) + i * com::ArrayElementSize(from), from);
    whole = Write(to, static_cast<char*>(out) + i * com::ArrayElementSize(to), number);
  }
  SafeArrayUnaccessData(converted);
  SafeArrayUnaccessData(source->parray);
  if (!whole) {
    // Also frees the texts already written, since a VT_BSTR array owns its strings.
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
  // Converting in place goes through a local variant, so the source stays intact until the result
  // exists. The final assignment hands the array over to the destination, which is why the local
  // is not cleared.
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
  // File times count 100 ns ticks, 10000 to the millisecond, and the remainder is dropped: 25000
  // ticks give 2. Taking the smaller from the larger keeps the unsigned difference from wrapping.
  const std::uint64_t milliseconds = (x > y ? x - y : y - x) / 10000;
  return milliseconds >= 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(milliseconds);
}

}  // namespace nx::opc
