#include "platform/com/ole_number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/text/chars.h"

namespace nx::com {
namespace {

using nx::text::IsDigit;
using nx::text::IsSpace;

// Exponents beyond this are saturated while reading; they overflow or vanish anyway.
constexpr int kExponentLimit = 100'000;
// Whole numbers of up to 20 digits cover every 64-bit magnitude.
constexpr int kMaxIntegerDigits = 20;

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Reads "[+-]digits" of an exponent, saturating its value.
bool ParseExponent(std::u16string_view text, int& exponent) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int value = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) return false;
    value = std::min(value * 10 + (c - u'0'), kExponentLimit);
  }
  exponent = negative ? -value : value;
  return true;
}

template <typename Real>
bool DecimalToReal(const DecimalText& number, Real& value) {
  if (number.digits.empty()) {
    value = number.negative ? -Real{0} : Real{0};
    return true;
  }
  const std::string text = number.digits + "e" + std::to_string(number.exponent);
  Real magnitude{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    const long long decimalPlaces = static_cast<long long>(number.digits.size()) + number.exponent;
    if (decimalPlaces > 0) return false;  // too large
    magnitude = 0;                        // too small: underflows to zero
  } else if (result.ec != std::errc()) {
    return false;
  }
  value = number.negative ? -magnitude : magnitude;
  return true;
}

template <typename Real>
std::u16string Format(Real value, int significantDigits) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0";
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significantDigits - 1).ptr;
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  int exponent = 0;
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), end, exponent);

  const int count = static_cast<int>(digits.size());
  std::string out = negative ? "-" : "";
  if (exponent < significantDigits && count - exponent - 1 <= significantDigits) {
    if (exponent < 0) {
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
      out += digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
  } else {
    out += digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
  return std::u16string(out.begin(), out.end());
}

}  // namespace

bool ParseDecimal(std::u16string_view text, DecimalText& number) {
  text = Trim(text);
  DecimalText result;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    result.negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  std::string digits;
  int fractionDigits = 0;
  bool seenPoint = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsDigit(c)) {
      digits.push_back(static_cast<char>(c));
      if (seenPoint) ++fractionDigits;
    } else if (c == u',' && !seenPoint && i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size() &&
               IsDigit(text[i + 1])) {
      continue;  // thousands separator between digits of the whole part
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return false;
  int exponent = 0;
  if (i < text.size()) {
    if ((text[i] != u'e' && text[i] != u'E') || !ParseExponent(text.substr(i + 1), exponent)) {
      return false;
    }
  }
  const std::size_t firstSignificant = digits.find_first_not_of('0');
  result.digits = firstSignificant == std::string::npos ? "" : digits.substr(firstSignificant);
  result.exponent = result.digits.empty() ? 0 : exponent - fractionDigits;
  number = std::move(result);
  return true;
}

bool DecimalToInteger(const DecimalText& number, __int128& value) {
  const auto& digits = number.digits;
  const long long wholeDigits = static_cast<long long>(digits.size()) + number.exponent;
  if (wholeDigits > kMaxIntegerDigits) return false;
  unsigned __int128 magnitude = 0;
  for (long long i = 0; i < wholeDigits; ++i) {
    const char digit = i < static_cast<long long>(digits.size()) ? digits[i] : '0';
    magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
  }
  // Round half to even on the first dropped digit and whether anything follows it.
  const long long firstDropped = std::max(wholeDigits, 0LL);
  if (wholeDigits >= 0 && firstDropped < static_cast<long long>(digits.size())) {
    const char dropped = digits[firstDropped];
    const bool moreAfter =
        digits.find_first_not_of('0', static_cast<std::size_t>(firstDropped) + 1) != std::string::npos;
    if (dropped > '5' || (dropped == '5' && (moreAfter || (magnitude & 1) != 0))) ++magnitude;
  }
  const auto signedMagnitude = static_cast<__int128>(magnitude);
  value = number.negative ? -signedMagnitude : signedMagnitude;
  return true;
}

bool DecimalToDouble(const DecimalText& number, double& value) { return DecimalToReal(number, value); }

bool DecimalToFloat(const DecimalText& number, float& value) { return DecimalToReal(number, value); }

std::u16string FormatReal(double value, int significantDigits) { return Format(value, significantDigits); }

std::u16string FormatReal(float value, int significantDigits) { return Format(value, significantDigits); }

}  // namespace nx::com
