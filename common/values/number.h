// Numbers on their way between value types: reading a VARIANT's number by its type,
// storing a number into a slot of a given type, and the text parsing both value classes
// share. Integers are cut to the target's width (the low-order bits are kept, nothing is
// clamped); floating-point numbers become integers by truncation toward zero.
#pragma once

#include <cstdint>

#include "platform/com/variant.h"

namespace nx::values {

// An integer (already extended by the signedness of the type it came from) or a
// floating-point number.
struct Number {
  bool isReal = false;
  std::int64_t integer = 0;
  double real = 0.0;

  static Number Integer(std::int64_t value) { return {false, value, 0.0}; }
  static Number Real(double value) { return {true, 0, value}; }
};

// How a floating-point NaN becomes a Boolean: the server's value compares it with 0.0, so
// it counts as non-zero; the framework's value reads it as zero.
enum class NanTruth { NonZero, Zero };

// Truncation toward zero to 64 bits, defined for every double: NaN gives 0 and values
// beyond the 64-bit range give the nearest end of it.
std::int64_t TruncateToInt64(double value);

// A double as a float, defined for every double: beyond the float range gives the
// infinity of that sign, as the hardware conversion does.
float NarrowToFloat(double value);

bool IsIntegerVarType(VARTYPE vt);  // VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4
bool IsRealVarType(VARTYPE vt);     // VT_R4, VT_R8, VT_DATE

// The number of type `vt` (an integer, real or VT_BOOL type) at `slot`; VT_BOOL reads as
// its stored 16-bit integer.
Number LoadNumberAt(const void* slot, VARTYPE vt);
// Stores `number` as type `vt` (an integer, real or VT_BOOL type) at `slot`.
void StoreNumberAt(void* slot, VARTYPE vt, const Number& number);

// Whether a number is non-zero.
bool IsNonZero(const Number& number, NanTruth nan);

// Decimal integer text as _wtol and atol read it; null reads as 0.
std::int32_t ParseInteger(const WCHAR* text);
std::int32_t ParseInteger(const char* text);
// Decimal floating-point text as wcstod and atof read it; null reads as 0.
double ParseReal(const WCHAR* text);
double ParseReal(const char* text);

// A text read as the number a value of type `vt` takes from it: real types read a
// floating-point number, every other type a decimal integer.
template <typename Char>
Number ParseNumberFor(VARTYPE vt, const Char* text) {
  return IsRealVarType(vt) ? Number::Real(ParseReal(text)) : Number::Integer(ParseInteger(text));
}

// A value's number by its type, as every getter reads it:
// - IntegerOf: integers extended by their own signedness, reals truncated toward zero,
//   VT_BOOL 1 for VARIANT_TRUE and else 0, text as a decimal integer;
// - RealOf: integers by their signedness, reals as stored, VT_BOOL 1.0 or 0.0, text as a
//   floating-point number;
// - IsValueNonZero: reals compared with zero (NaN by `nan`), everything else by IntegerOf.
// Arrays, VT_EMPTY and every other type give 0.
std::int64_t IntegerOf(const VARIANT& value);
double RealOf(const VARIANT& value);
bool IsValueNonZero(const VARIANT& value, NanTruth nan);

}  // namespace nx::values
