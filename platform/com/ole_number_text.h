// Numbers as OLE Automation writes and reads them in text, locale-independent (en-US).
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::com {

// A decimal number read from text: value = digits x 10^exponent, digits without leading
// zeros (empty for zero). A bit pattern came from "&H" or "&O" digits.
struct DecimalText {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool bitPattern = false;
};

// Reads a number in the standard forms of OLE Automation's number parsing (en-US), with
// blanks around:
// - digits with "," between groups of the whole part, an optional "." part and an
//   optional exponent ("e-5");
// - negative by a leading or a trailing sign ("-12", "12-") or by parentheses ("(12)"),
//   one of them at most; "+" likewise;
// - the currency symbol "$" once, before or after the digits ("$1,234.50", "($5)", "-$5");
// - or "&H" hexadecimal / "&O" octal digits alone ("&HFF" is 255), a bit pattern.
// False for anything else.
bool ParseDecimal(std::u16string_view text, DecimalText& number);

// The number rounded half to even to a whole number; false when its magnitude needs more
// than 64 bits (the caller checks the exact range of its type).
bool DecimalToInteger(const DecimalText& number, __int128& value);
// The nearest double or float; false when it is too large for the type (tiny values read
// as zero).
bool DecimalToDouble(const DecimalText& number, double& value);
bool DecimalToFloat(const DecimalText& number, float& value);

// A real with at most `significantDigits` significant digits, trailing zeros dropped:
// positional while that needs no more than `significantDigits` digits on either side of
// the point, else in exponent form with at least two exponent digits ("1E+20", "1.5E-07").
std::u16string FormatReal(double value, int significantDigits);
std::u16string FormatReal(float value, int significantDigits);

}  // namespace nx::com
