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

// A left-to-right reader over the text of a number.
class Reader {
 public:
  explicit Reader(std::u16string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos == m_text.size(); }
  char16_t Peek(std::size_t ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : u'\0'; }
  bool Take(char16_t c) {
    if (AtEnd() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  void Skip() { ++m_pos; }

 private:
  std::u16string_view m_text;
  std::size_t m_pos = 0;
};

// The value of a digit in base 16 (any case), or -1.
int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "&H" hexadecimal or "&O" octal digits, as a decimal number marked as a bit pattern.
bool ParseBitPattern(std::u16string_view text, DecimalText& number) {
  if (text.size() < 3) return false;
  const char16_t kind = text[1];
  const int base = (kind == u'H' || kind == u'h') ? 16 : (kind == u'O' || kind == u'o') ? 8 : 0;
  if (base == 0) return false;
  unsigned __int128 value = 0;
  for (char16_t c : text.substr(2)) {
    const int digit = HexValue(c);
    if (digit < 0 || digit >= base) return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value >> 100 != 0) return false;  // far beyond any 64-bit pattern
  }
  std::string digits;
  for (; value != 0; value /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
  number = DecimalText{false, std::move(digits), 0, true};
  return true;
}

// Reads "[+-]digits" of an exponent, saturating its value.
bool ParseExponent(Reader& in, int& exponent) {
  bool negative = false;
  if (in.Peek() == u'+' || in.Peek() == u'-') {
    negative = in.Peek() == u'-';
    in.Skip();
  }
  if (!IsDigit(in.Peek())) return false;
  int value = 0;
  while (IsDigit(in.Peek())) {
    value = std::min(value * 10 + (in.Peek() - u'0'), kExponentLimit);
    in.Skip();
  }
  exponent = negative ? -value : value;
  return true;
}

// The marks around the digits: a sign, parentheses and the currency symbol.
struct Marks {
  bool parenthesis = false;
  bool sign = false;
  bool negative = false;
  bool currency = false;

  // Takes a sign or "$" (each at most once, a sign never inside parentheses).
  bool TakeOne(Reader& in) {
    const char16_t c = in.Peek();
    if ((c == u'+' || c == u'-') && !sign && !parenthesis) {
      sign = true;
      negative = c == u'-';
    } else if (c == u'$' && !currency) {
      currency = true;
    } else {
      return false;
    }
    in.Skip();
    return true;
  }
};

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
  if (!text.empty() && text.front() == u'&') return ParseBitPattern(text, number);
  Reader in(text);
  Marks marks;
  marks.parenthesis = in.Take(u'(');
  while (marks.TakeOne(in)) {
  }
  std::string digits;
  int fractionDigits = 0;
  bool seenPoint = false;
  for (char16_t previous = 0;; previous = in.Peek(), in.Skip()) {
    const char16_t c = in.Peek();
    if (IsDigit(c)) {
      digits.push_back(static_cast<char>(c));
      if (seenPoint) ++fractionDigits;
    } else if (c == u',' && !seenPoint && IsDigit(previous) && IsDigit(in.Peek(1))) {
      // a thousands separator between digits of the whole part
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return false;
  int exponent = 0;
  if ((in.Peek() == u'e' || in.Peek() == u'E')) {
    in.Skip();
    if (!ParseExponent(in, exponent)) return false;
  }
  while (marks.TakeOne(in)) {
  }
  if (marks.parenthesis && !in.Take(u')')) return false;
  if (!in.AtEnd()) return false;

  DecimalText result;
  result.negative = marks.negative || marks.parenthesis;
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
