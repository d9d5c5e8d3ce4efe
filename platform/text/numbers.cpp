#include "platform/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/text/chars.h"
#include "platform/text/format.h"

namespace nx::text {
namespace {

// Reads the text one unit at a time, whatever its width.
template <typename CharT>
class Cursor {
 public:
  explicit Cursor(std::basic_string_view<CharT> text) : m_text(text) {}

  char32_t Peek(std::size_t ahead = 0) const {
    return m_pos + ahead < m_text.size() ? static_cast<char32_t>(m_text[m_pos + ahead]) : 0;
  }
  void Skip(std::size_t n = 1) { m_pos += n; }
  std::size_t Position() const { return m_pos; }

  void SkipSpaces() {
    while (IsSpace(Peek())) Skip();
  }

  // Consumes an optional sign; true for '-'.
  bool Sign() {
    const char32_t c = Peek();
    if (c != U'-' && c != U'+') return false;
    Skip();
    return c == U'-';
  }

 private:
  std::basic_string_view<CharT> m_text;
  std::size_t m_pos = 0;
};

// Sign and magnitude of a decimal integer; the magnitude saturates past `limit`.
struct Magnitude {
  bool negative = false;
  std::uint64_t value = 0;
  bool tooLarge = false;
  std::size_t consumed = 0;
};

template <typename CharT>
Magnitude ReadMagnitude(std::basic_string_view<CharT> text, std::uint64_t limit) {
  Cursor<CharT> in(text);
  Magnitude m;
  in.SkipSpaces();
  m.negative = in.Sign();
  const std::size_t digitsStart = in.Position();
  for (; IsDigit(in.Peek()); in.Skip()) {
    m.value = m.value * 10 + (in.Peek() - U'0');
    if (m.value > limit) {
      m.tooLarge = true;
      m.value = limit + 1;  // keeps consuming digits without overflowing 64 bits
    }
  }
  if (in.Position() == digitsStart) return {};
  m.consumed = in.Position();
  return m;
}

template <typename CharT>
Parsed<std::int32_t> ParseSigned(std::basic_string_view<CharT> text) {
  constexpr std::uint64_t kMaxNegative = std::uint64_t{1} << 31;
  const Magnitude m = ReadMagnitude(text, kMaxNegative);
  Parsed<std::int32_t> result;
  result.consumed = m.consumed;
  const std::uint64_t limit = m.negative ? kMaxNegative : kMaxNegative - 1;
  if (m.tooLarge || m.value > limit) {
    result.overflow = true;
    result.value = m.negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  } else {
    result.value = static_cast<std::int32_t>(m.negative ? 0 - m.value : m.value);
  }
  return result;
}

template <typename CharT>
Parsed<std::uint32_t> ParseUnsigned(std::basic_string_view<CharT> text) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  const Magnitude m = ReadMagnitude(text, kMax);
  Parsed<std::uint32_t> result;
  result.consumed = m.consumed;
  if (m.tooLarge) {
    result.overflow = true;
    result.value = std::numeric_limits<std::uint32_t>::max();
  } else {
    result.value = static_cast<std::uint32_t>(m.negative ? 0 - m.value : m.value);
  }
  return result;
}

template <typename CharT>
void CopyDigits(Cursor<CharT>& in, std::string& out) {
  for (; IsDigit(in.Peek()); in.Skip()) out.push_back(static_cast<char>(in.Peek()));
}

constexpr bool IsExponentMarker(char32_t c) { return c == U'e' || c == U'E' || c == U'd' || c == U'D'; }

// For a number out of the range of double, whether it is too large rather than too small:
// the sign of its decimal exponent in scientific form.
bool IsTooLarge(std::string_view number) {
  const std::size_t e = number.find('e');
  long long exponent = 0;
  if (e != std::string_view::npos) {
    const bool negative = number[e + 1] == '-';
    for (std::size_t i = e + (negative ? 2 : 1); i < number.size(); ++i) {
      exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000000LL);
    }
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = number.substr(0, e);
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  const std::size_t leading = mantissa.find_first_of("123456789");
  const long long position =
      leading < point ? static_cast<long long>(point - leading - 1) : -static_cast<long long>(leading - point);
  return position + exponent > 0;
}

template <typename CharT>
Parsed<double> ParseFloating(std::basic_string_view<CharT> text) {
  Cursor<CharT> in(text);
  in.SkipSpaces();
  std::string number;  // the accepted characters, in the form std::from_chars reads
  if (in.Sign()) number.push_back('-');
  const std::size_t mantissaStart = number.size();
  CopyDigits(in, number);
  if (in.Peek() == U'.') {
    number.push_back('.');
    in.Skip();
    CopyDigits(in, number);
  }
  if (number.find_first_of("0123456789", mantissaStart) == std::string::npos) return {};
  if (IsExponentMarker(in.Peek())) {
    const std::size_t sign = (in.Peek(1) == U'+' || in.Peek(1) == U'-') ? 1 : 0;
    if (IsDigit(in.Peek(1 + sign))) {
      number.push_back('e');
      if (sign != 0 && in.Peek(1) == U'-') number.push_back('-');
      in.Skip(1 + sign);
      CopyDigits(in, number);
    }
  }
  Parsed<double> result;
  result.consumed = in.Position();
  const char* first = number.data();
  if (std::from_chars(first, first + number.size(), result.value).ec == std::errc::result_out_of_range) {
    result.overflow = true;
    const double limit = IsTooLarge(number) ? HUGE_VAL : 0.0;
    result.value = number[0] == '-' ? -limit : limit;
  }
  return result;
}

}  // namespace

Parsed<std::int32_t> ParseLong(std::u16string_view text) { return ParseSigned(text); }
Parsed<std::int32_t> ParseLong(std::string_view text) { return ParseSigned(text); }
Parsed<std::uint32_t> ParseULong(std::u16string_view text) { return ParseUnsigned(text); }
Parsed<std::uint32_t> ParseULong(std::string_view text) { return ParseUnsigned(text); }
Parsed<double> ParseDouble(std::u16string_view text) { return ParseFloating(text); }
Parsed<double> ParseDouble(std::string_view text) { return ParseFloating(text); }

std::u16string IntegerToText(std::int64_t value) { return Format(u"%I64d", value); }
std::u16string UnsignedToText(std::uint64_t value) { return Format(u"%I64u", value); }
std::u16string DoubleToText(double value, int significantDigits) { return Format(u"%.*G", significantDigits, value); }

}  // namespace nx::text
