/*
 * Turns a double into a tag value: the number is first truncated to a 64-bit integer, then the
 * data type picks the setter. The integer types narrow that integer, while Boolean, Float and
 * Double work from the original number.
 */
#include "drivers/kit/values/number_value.h"

#include <cstdint>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::kit {

std::int64_t TruncatedToInt64(double x) {
  constexpr double kLimit = 9.2233720368547748e18;  // 2^63
  // The limits come before the cast because converting a double outside the 64-bit range is
  // undefined in C++; 2^63 itself is already one above INT64_MAX.
  if (x >= kLimit) return INT64_MAX;
  if (x <= -kLimit) return INT64_MIN;
  // Only NaN differs from itself, and it passes both comparisons above.
  if (x != x) return 0;
  return static_cast<std::int64_t>(x);
}

bool SetNumberValue(int dataType, double x, CVariantValue& value) {
  const std::int64_t whole = TruncatedToInt64(x);
  switch (dataType) {
    case DATATYPE_BOOLEAN:
      value.SetBool(x <= -kBooleanFalseBelow || x >= kBooleanFalseBelow);
      return true;
    case DATATYPE_CHAR:
      // Narrowing keeps the low bits: 200.9 becomes 200, then -56 as a signed byte.
      value.SetChar(static_cast<std::int8_t>(whole));
      return true;
    case DATATYPE_BYTE:
      value.SetByte(static_cast<BYTE>(whole));
      return true;
    case DATATYPE_SHORT:
      value.SetShort(static_cast<SHORT>(whole));
      return true;
    case DATATYPE_WORD:
      value.SetWord(static_cast<WORD>(whole));
      return true;
    case DATATYPE_LONG:
      value.SetLong(static_cast<LONG>(whole));
      return true;
    case DATATYPE_DWORD:
      value.SetDWord(static_cast<DWORD>(whole));
      return true;
    case DATATYPE_FLOAT:
      value.SetFloat(static_cast<float>(x));
      return true;
    case DATATYPE_DOUBLE:
      value.SetDouble(x);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::kit
