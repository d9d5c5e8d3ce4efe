#include "platform/text/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace nx::text::detail {
namespace {

constexpr int kDefaultPrecision = 6;
constexpr int kSignificantDigits = 17;
constexpr int kMinExponentDigits = 3;

// A value as a digit string and the position of its decimal point:
// value = 0.<digits> x 10^pointPosition ("1234" and 2 stand for 12.34).
struct Mantissa {
  std::string digits;
  int pointPosition = 0;
};

Mantissa SpecialMantissa(double value) {
  if (std::isinf(value)) return {"1#INF", 1};
  const auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
  constexpr std::uint64_t kIndefinite = 0xFFF8000000000000u;
  if (bits == kIndefinite) return {"1#IND", 1};
  return {(bits & kQuietBit) != 0 ? "1#QNAN" : "1#SNAN", 1};
}

Mantissa MantissaOf(double value) {
  if (!std::isfinite(value)) return SpecialMantissa(value);
  if (value == 0.0) return {"0", 1};
  char buffer[40];
  // "d.dddddddddddddddde+XX": correctly rounded, locale-independent.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                    kSignificantDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  Mantissa m;
  m.digits.push_back(text[0]);
  m.digits.append(text.substr(2, e - 2));
  m.pointPosition = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  return m;
}

// The first `count` digits of the mantissa (zeros past its end), rounded half up on the
// next digit. A carry out of the first digit adds a leading '1' and moves the point.
// A negative count yields no digits and no rounding.
std::string RoundDigits(Mantissa& m, int count) {
  std::string out = "0";  // room for a carry
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<std::size_t>(i) < m.digits.size() ? m.digits[i] : '0');
  }
  if (count >= 0 && static_cast<std::size_t>(count) < m.digits.size() && m.digits[count] >= '5') {
    std::size_t k = out.size() - 1;
    while (out[k] == '9') out[k--] = '0';
    ++out[k];
  }
  if (out[0] == '1') {
    ++m.pointPosition;
  } else {
    out.erase(0, 1);
  }
  return out;
}

char DigitAt(const std::string& digits, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < digits.size() ? digits[index] : '0';
}

std::string LayOutFixed(const std::string& digits, int pointPosition, int decimals, bool alternate) {
  std::string text;
  if (pointPosition > 0) {
    for (int i = 0; i < pointPosition; ++i) text.push_back(DigitAt(digits, i));
  } else {
    text.push_back('0');
  }
  if (decimals > 0 || alternate) text.push_back('.');
  for (int k = 0; k < decimals; ++k) text.push_back(DigitAt(digits, pointPosition + k));
  return text;
}

std::string LayOutExponent(const std::string& digits, int pointPosition, int decimals, bool alternate, char marker) {
  std::string text(1, DigitAt(digits, 0));
  if (decimals > 0 || alternate) text.push_back('.');
  for (int k = 1; k <= decimals; ++k) text.push_back(DigitAt(digits, k));
  const int exponent = pointPosition - 1;
  text.push_back(marker);
  text.push_back(exponent < 0 ? '-' : '+');
  std::string expDigits = std::to_string(std::abs(exponent));
  if (expDigits.size() < kMinExponentDigits) expDigits.insert(0, kMinExponentDigits - expDigits.size(), '0');
  return text + expDigits;
}

// Drops the trailing zeros of the fraction, and the point when nothing follows it.
void CropZeros(std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return;
  std::size_t end = text.find_first_of("eE", point);
  if (end == std::string::npos) end = text.size();
  std::size_t keep = end;
  while (text[keep - 1] == '0') --keep;
  if (keep - 1 == point) --keep;
  text.erase(keep, end - keep);
}

std::string FixedText(Mantissa m, int precision, bool alternate) {
  const std::string digits = RoundDigits(m, m.pointPosition + precision);
  return LayOutFixed(digits, m.pointPosition, precision, alternate);
}

std::string ExponentText(Mantissa m, int precision, bool alternate, char marker) {
  const std::string digits = RoundDigits(m, precision + 1);
  return LayOutExponent(digits, m.pointPosition, precision, alternate, marker);
}

// Significant digits first; the exponent after rounding chooses the layout, as C requires.
std::string GeneralText(Mantissa m, int precision, bool alternate, char marker) {
  const int significant = precision == 0 ? 1 : precision;
  const std::string digits = RoundDigits(m, significant);
  const int exponent = m.pointPosition - 1;
  std::string text = exponent < -4 || exponent >= significant
                         ? LayOutExponent(digits, m.pointPosition, significant - 1, alternate, marker)
                         : LayOutFixed(digits, m.pointPosition, significant - 1 - exponent, alternate);
  if (!alternate) CropZeros(text);
  return text;
}

}  // namespace

FloatText FormatFloat(double value, char conversion, int precision, bool alternate) {
  if (precision < 0) precision = kDefaultPrecision;
  FloatText result;
  result.negative = std::signbit(value);
  const Mantissa m = MantissaOf(value);
  switch (conversion) {
    case 'e':
    case 'E':
      result.body = ExponentText(m, precision, alternate, conversion);
      break;
    case 'g':
    case 'G':
      result.body = GeneralText(m, precision, alternate, conversion == 'g' ? 'e' : 'E');
      break;
    default:
      result.body = FixedText(m, precision, alternate);
      break;
  }
  return result;
}

}  // namespace nx::text::detail
