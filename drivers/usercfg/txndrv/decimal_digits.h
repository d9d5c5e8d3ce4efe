// The decimal digits of a double for the ASCII number formats: a count of significant digits
// (the "e" style) or a count of digits after the decimal point (the "f" style). Digits come
// from the value's 17 significant digits, rounded half up to the count asked for and padded
// with zeros beyond them, without the 17-digit limit of the C library's ecvt. They are
// written into a caller's fixed area: nothing is allocated.
#pragma once

#include <span>
#include <string_view>

namespace nx::txndrv {

struct DecimalDigits {
  std::string_view digits;  // without sign or decimal point; no leading zeros but for 0.0
  int decimalPoint = 0;     // the point stands before digits[decimalPoint] (may be < 0 or > size)
  bool negative = false;
  bool valid = false;  // false: the value is not finite or the digits do not fit the area
};

// `count` significant digits (0.0: `count` zeros and the point at 0); not valid for a count
// below 1.
DecimalDigits SignificantDigits(double value, int count, std::span<char> area);

// The digits up to `decimals` places after the point, rounded there; the digits of 0.0 are
// `decimals` zeros with the point at 0. Empty with the point at -decimals when the value
// rounds to nothing; not valid for negative decimals.
DecimalDigits FractionDigits(double value, int decimals, std::span<char> area);

}  // namespace nx::txndrv
