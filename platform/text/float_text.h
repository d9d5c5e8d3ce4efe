// The floating-point conversions of the formatter ("%e", "%f", "%g" and their upper-case
// forms) as the Microsoft C runtime writes them:
// - digits come from the value's 17 significant decimal digits, padded with zeros beyond
//   them ("%.20f" of 0.1 is "0.10000000000000001000");
// - that digit string is rounded half up ("%.0f" of 0.5 is "1", "%.1f" of 0.25 is "0.3");
// - exponents have at least three digits ("1.000000e+000", "1E+010");
// - infinities and NaNs are the digit strings "1#INF", "1#QNAN", "1#SNAN" and "1#IND"
//   (the sign-set default NaN that 0.0/0.0 yields) laid out and rounded like any other
//   digits: "%f" gives "1.#INF00", "%g" gives "1.#INF", "%.2f" gives "1.#J", "%e" gives
//   "1.#INF00e+000"; a set sign bit prints "-" ("-1.#INF", "-1.#IND").
#pragma once

#include <string>

namespace nx::text::detail {

struct FloatText {
  bool negative = false;  // the sign is left to the caller, which places it before any padding
  std::string body;       // the text without its sign
};

// `conversion` is one of e E f F g G; a negative precision means the default (6).
// `alternate` is the '#' flag: always a decimal point, and "%g" keeps its trailing zeros.
FloatText FormatFloat(double value, char conversion, int precision, bool alternate);

}  // namespace nx::text::detail
