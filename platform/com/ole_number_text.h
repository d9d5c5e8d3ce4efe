// Numbers as OLE Automation writes and reads them in text, locale-independent (en-US).
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::com {

// A decimal number read from text: value = digits x 10^exponent, digits without leading
// zeros (empty for zero).
struct DecimalText {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Reads blanks, an optional sign, digits with "," between groups, an optional "." part
// and an optional exponent ("e-5"), then blanks; false for anything else.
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
