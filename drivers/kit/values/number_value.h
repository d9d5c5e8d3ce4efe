// A number a driver has read stored as a tag value of a data type: the integer types take it
// truncated toward 0 and cut to their width, Float and Double the number, Boolean is true
// when it lies at least the single-precision epsilon away from 0.
#pragma once

#include <cstdint>

class CVariantValue;

namespace nx::kit {

// The single-precision epsilon: a number closer to 0 reads as false.
inline constexpr double kBooleanFalseBelow = 1.1920928955078125e-7;

// The number truncated toward 0, held within the 64-bit range.
std::int64_t TruncatedToInt64(double x);

// Stores the number by the scalar data type Boolean to Double (a value that holds a type
// already converts it to that type, as its setters do); false, the value untouched, for
// other types.
bool SetNumberValue(int dataType, double x, CVariantValue& value);

}  // namespace nx::kit
