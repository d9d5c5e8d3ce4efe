/*
 * Moves numbers between variants, typed memory slots and text by way of one intermediate form,
 * either a 64-bit integer or a double. Loading picks the form and the sign extension from the
 * variant type, and storing converts to the target's width. The getters for whole variants treat
 * Booleans and strings themselves and send the other numeric types through the loader. Conversions
 * from double test the range first, because an out-of-range cast is undefined in C++.
 */
#include "common/values/number.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/text/numbers.h"

namespace nx::values {
namespace {

// Copying bytes lets the slot have any alignment and any declared type.
template <typename T>
T Load(const void* slot) {
  T value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

// Writes exactly the bytes of T; the rest of a wider slot keeps its old contents.
template <typename T>
void Store(void* slot, T value) {
  std::memcpy(slot, &value, sizeof value);
}

}  // namespace

std::int64_t TruncateToInt64(double value) {
  // 2^63 is exact as a double; every double below it in magnitude truncates into range.
  constexpr double kLimit = 9223372036854775808.0;
  // NaN fails both comparisons below and would reach the cast.
  if (std::isnan(value)) return 0;
  // The limit itself is one above the largest integer, hence >= here, while -2^63 is a valid
  // result, hence the strict < below.
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();  // 0x1.fffffep127
  // Values less than half a unit above the largest float still round to it; from the
  // midpoint on (which rounds to even, away from the odd largest float) they overflow.
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;
  if (value >= kRoundsToInfinity) return std::numeric_limits<float>::infinity();
  if (value <= -kRoundsToInfinity) return -std::numeric_limits<float>::infinity();
  // Between the largest float and the midpoint the result is set directly, without a cast from
  // outside the float range. NaN fails all four tests and stays NaN through the final cast.
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

bool IsIntegerVarType(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
      return true;
    default:
      return false;
  }
}

bool IsRealVarType(VARTYPE vt) { return vt == VT_R4 || vt == VT_R8 || vt == VT_DATE; }

Number LoadNumberAt(const void* slot, VARTYPE vt) {
  switch (vt) {
    case VT_I1:
      // The type loaded decides the extension: the byte 0xFF becomes -1 as VT_I1 and 255 as
      // VT_UI1.
      return Number::Integer(Load<std::int8_t>(slot));
    case VT_UI1:
      return Number::Integer(Load<std::uint8_t>(slot));
    case VT_I2:
    // VARIANT_TRUE is loaded as -1, so callers that want 1 must treat VT_BOOL before coming here.
    case VT_BOOL:
      return Number::Integer(Load<std::int16_t>(slot));
    case VT_UI2:
      return Number::Integer(Load<std::uint16_t>(slot));
    case VT_I4:
      return Number::Integer(Load<std::int32_t>(slot));
    case VT_UI4:
      return Number::Integer(Load<std::uint32_t>(slot));
    case VT_R4:
      return Number::Real(Load<float>(slot));
    case VT_R8:
    case VT_DATE:
      return Number::Real(Load<double>(slot));
    default:
      return Number{};
  }
}

void StoreNumberAt(void* slot, VARTYPE vt, const Number& number) {
  // A large real is limited to 64 bits first and cut to width afterwards: 1e30 becomes the largest
  // 64-bit integer, whose low 32 bits store as -1 in a VT_I4 slot.
  const std::int64_t integer = number.isReal ? TruncateToInt64(number.real) : number.integer;
  const double real = number.isReal ? number.real : static_cast<double>(number.integer);
  switch (vt) {
    case VT_I1:
      Store(slot, static_cast<std::int8_t>(integer));
      break;
    case VT_UI1:
      // Only the low byte remains: 300 is stored as 44 and -1 as 255.
      Store(slot, static_cast<std::uint8_t>(integer));
      break;
    case VT_I2:
    // VT_BOOL keeps the low 16 bits unchanged, so 1 is stored as 1 and not as VARIANT_TRUE, which
    // is -1.
    case VT_BOOL:
      Store(slot, static_cast<std::int16_t>(integer));
      break;
    case VT_UI2:
      Store(slot, static_cast<std::uint16_t>(integer));
      break;
    case VT_I4:
      Store(slot, static_cast<std::int32_t>(integer));
      break;
    case VT_UI4:
      Store(slot, static_cast<std::uint32_t>(integer));
      break;
    case VT_R4:
      Store(slot, NarrowToFloat(real));
      break;
    case VT_R8:
    case VT_DATE:
      Store(slot, real);
      break;
    // An unlisted type leaves the slot unchanged.
    default:
      break;
  }
}

bool IsNonZero(const Number& number, NanTruth nan) {
  if (!number.isReal) return number.integer != 0;
  if (std::isnan(number.real)) return nan == NanTruth::NonZero;
  return number.real != 0.0;
}

std::int32_t ParseInteger(const WCHAR* text) {
  return text == nullptr ? 0 : nx::text::ParseLong(std::u16string_view(text)).value;
}

std::int32_t ParseInteger(const char* text) {
  return text == nullptr ? 0 : nx::text::ParseLong(std::string_view(text)).value;
}

double ParseReal(const WCHAR* text) {
  return text == nullptr ? 0.0 : nx::text::ParseDouble(std::u16string_view(text)).value;
}

double ParseReal(const char* text) {
  return text == nullptr ? 0.0 : nx::text::ParseDouble(std::string_view(text)).value;
}

std::int64_t IntegerOf(const VARIANT& value) {
  if (value.vt == VT_BOOL) return value.boolVal == VARIANT_TRUE ? 1 : 0;
  if (value.vt == VT_BSTR) return ParseInteger(value.bstrVal);
  // The type must match exactly, so a variant with VT_ARRAY or VT_BYREF set stops here and its
  // pointer is not read as a number.
  if (!IsIntegerVarType(value.vt) && !IsRealVarType(value.vt)) return 0;
  // The value members of a VARIANT share one address, so llVal's address serves for each type; the
  // loader copies only that type's width.
  const Number number = LoadNumberAt(&value.llVal, value.vt);
  return number.isReal ? TruncateToInt64(number.real) : number.integer;
}

double RealOf(const VARIANT& value) {
  if (value.vt == VT_BOOL) return value.boolVal == VARIANT_TRUE ? 1.0 : 0.0;
  if (value.vt == VT_BSTR) return ParseReal(value.bstrVal);
  if (!IsIntegerVarType(value.vt) && !IsRealVarType(value.vt)) return 0.0;
  const Number number = LoadNumberAt(&value.llVal, value.vt);
  return number.isReal ? number.real : static_cast<double>(number.integer);
}

bool IsValueNonZero(const VARIANT& value, NanTruth nan) {
  // Reals are tested before any truncation: 0.5 counts as non-zero although IntegerOf gives 0 for
  // it.
  if (IsRealVarType(value.vt)) return IsNonZero(LoadNumberAt(&value.llVal, value.vt), nan);
  return IntegerOf(value) != 0;
}

}  // namespace nx::values
