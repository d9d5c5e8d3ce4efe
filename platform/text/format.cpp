#include "platform/text/format.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/text/ansi.h"
#include "platform/text/chars.h"
#include "platform/text/float_text.h"

namespace nx::text {
namespace {

enum class Size { Default, Char, Short, Long, LongLong, Int32, Pointer, LongDouble };

struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // none
  Size size = Size::Default;
};

// The argument list in a struct, so that every helper reads the same position.
struct Arguments {
  va_list list;
};

template <typename CharT>
std::basic_string<CharT> FromAscii(std::string_view ascii) {
  return std::basic_string<CharT>(ascii.begin(), ascii.end());
}

// Converts text of either width to the output's width.
template <typename CharT, typename TextT>
std::basic_string<CharT> ToOutput(std::basic_string_view<TextT> text) {
  if constexpr (std::is_same_v<CharT, TextT>) {
    return std::basic_string<CharT>(text);
  } else if constexpr (std::is_same_v<CharT, char16_t>) {
    return AnsiToUtf16(text);
  } else {
    return Utf16ToAnsi(text);
  }
}

// Length of a zero-terminated text, reading no further than `limit` units.
template <typename TextT>
std::size_t BoundedLength(const TextT* text, int limit) {
  std::size_t n = 0;
  while ((limit < 0 || n < static_cast<std::size_t>(limit)) && text[n] != 0) ++n;
  return n;
}

std::string DigitsOf(std::uint64_t value, unsigned radix, bool upper) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), symbols[value % radix]);
    value /= radix;
  } while (value != 0);
  return digits;
}

int SaturatedAppendDigit(int value, int digit) { return value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit; }

template <typename CharT>
class Formatter {
 public:
  Formatter(const CharT* format, Arguments& args) : m_p(format), m_args(args) {}

  std::basic_string<CharT> Run() {
    if (m_p == nullptr) return {};
    while (*m_p != 0) {
      if (*m_p != '%') {
        m_out.push_back(*m_p++);
        continue;
      }
      ++m_p;
      if (*m_p == 0) break;  // a lone '%' at the end writes nothing
      Directive d = ParseDirective();
      if (*m_p == 0) break;
      Convert(d, static_cast<char32_t>(*m_p++));
    }
    return std::move(m_out);
  }

 private:
  Directive ParseDirective() {
    Directive d;
    for (;; ++m_p) {
      if (*m_p == '-')
        d.left = true;
      else if (*m_p == '+')
        d.plus = true;
      else if (*m_p == ' ')
        d.space = true;
      else if (*m_p == '#')
        d.alternate = true;
      else if (*m_p == '0')
        d.zero = true;
      else
        break;
    }
    if (*m_p == '*') {
      ++m_p;
      const long long width = va_arg(m_args.list, int);
      if (width < 0) d.left = true;
      d.width = static_cast<int>(std::min<long long>(width < 0 ? -width : width, INT_MAX));
    } else {
      d.width = ParseNumber();
    }
    if (*m_p == '.') {
      ++m_p;
      if (*m_p == '*') {
        ++m_p;
        const int precision = va_arg(m_args.list, int);
        d.precision = precision < 0 ? -1 : precision;
      } else {
        d.precision = ParseNumber();
      }
    }
    d.size = ParseSize();
    return d;
  }

  int ParseNumber() {
    int value = 0;
    while (IsDigit(*m_p)) value = SaturatedAppendDigit(value, static_cast<int>(*m_p++ - '0'));
    return value;
  }

  bool Accept(char c) {
    if (*m_p != c) return false;
    ++m_p;
    return true;
  }

  bool AcceptTwo(char first, char second) {
    if (m_p[0] != first || m_p[1] != second) return false;
    m_p += 2;
    return true;
  }

  Size ParseSize() {
    if (Accept('h')) return Accept('h') ? Size::Char : Size::Short;
    if (Accept('l')) return Accept('l') ? Size::LongLong : Size::Long;
    if (Accept('w')) return Size::Long;
    if (Accept('L')) return Size::LongDouble;
    if (Accept('z')) return Size::Pointer;
    if (Accept('I')) {
      if (AcceptTwo('6', '4')) return Size::LongLong;
      if (AcceptTwo('3', '2')) return Size::Int32;
      return Size::Pointer;
    }
    return Size::Default;
  }

  void Convert(Directive& d, char32_t conversion) {
    switch (conversion) {
      case U'd':
      case U'i':
        FormatSigned(d);
        break;
      case U'u':
        FormatUnsigned(d, ReadUnsigned(d.size), 10, false);
        break;
      case U'o':
        FormatUnsigned(d, ReadUnsigned(d.size), 8, false);
        break;
      case U'x':
      case U'X':
        FormatUnsigned(d, ReadUnsigned(d.size), 16, conversion == U'X');
        break;
      case U'p':
        d.precision = static_cast<int>(2 * sizeof(void*));
        FormatUnsigned(d, reinterpret_cast<std::uintptr_t>(va_arg(m_args.list, void*)), 16, true);
        break;
      case U'e':
      case U'E':
      case U'f':
      case U'F':
      case U'g':
      case U'G':
        FormatFloatingPoint(d, static_cast<char>(conversion));
        break;
      case U'c':
      case U'C':
        FormatCharacter(d, IsWideText(d.size, conversion == U'c'));
        break;
      case U's':
      case U'S':
        FormatString(d, IsWideText(d.size, conversion == U's'));
        break;
      case U'n':
        (void)va_arg(m_args.list, void*);
        break;
      default:
        m_out.push_back(static_cast<CharT>(conversion));
        break;
    }
  }

  // Lower-case 's' and 'c' take text of the format's own width, upper-case the other;
  // 'h' forces narrow and 'l'/'w' wide.
  static bool IsWideText(Size size, bool lowerCase) {
    if (size == Size::Short) return false;
    if (size == Size::Long) return true;
    return lowerCase == std::is_same_v<CharT, char16_t>;
  }

  std::int64_t ReadSigned(Size size) {
    switch (size) {
      case Size::Char:
        return static_cast<signed char>(va_arg(m_args.list, int));
      case Size::Short:
        return static_cast<short>(va_arg(m_args.list, int));
      case Size::LongLong:
        return va_arg(m_args.list, long long);
      case Size::Pointer:
        return va_arg(m_args.list, std::intptr_t);
      default:
        return va_arg(m_args.list, int);
    }
  }

  std::uint64_t ReadUnsigned(Size size) {
    switch (size) {
      case Size::Char:
        return static_cast<unsigned char>(va_arg(m_args.list, unsigned));
      case Size::Short:
        return static_cast<unsigned short>(va_arg(m_args.list, unsigned));
      case Size::LongLong:
        return va_arg(m_args.list, unsigned long long);
      case Size::Pointer:
        return va_arg(m_args.list, std::uintptr_t);
      default:
        return va_arg(m_args.list, unsigned);
    }
  }

  static std::string SignOf(const Directive& d, bool negative) {
    if (negative) return "-";
    if (d.plus) return "+";
    if (d.space) return " ";
    return "";
  }

  void FormatSigned(Directive& d) {
    const std::int64_t value = ReadSigned(d.size);
    // Magnitude computed in unsigned arithmetic, so that INT64_MIN has one too.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    EmitInteger(d, SignOf(d, value < 0), magnitude, 10, false);
  }

  void FormatUnsigned(Directive& d, std::uint64_t value, unsigned radix, bool upper) {
    std::string prefix;
    if (d.alternate && radix == 16 && value != 0) prefix = upper ? "0X" : "0x";
    EmitInteger(d, prefix, value, radix, upper);
  }

  void EmitInteger(Directive& d, const std::string& prefix, std::uint64_t magnitude, unsigned radix, bool upper) {
    std::string digits = DigitsOf(magnitude, radix, upper);
    if (d.precision >= 0) {
      d.zero = false;
      if (d.precision == 0 && magnitude == 0) digits.clear();
      if (digits.size() < static_cast<std::size_t>(d.precision)) {
        digits.insert(0, static_cast<std::size_t>(d.precision) - digits.size(), '0');
      }
    }
    if (d.alternate && radix == 8 && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");
    Emit(d, prefix, FromAscii<CharT>(digits));
  }

  void FormatFloatingPoint(const Directive& d, char conversion) {
    const double value = d.size == Size::LongDouble ? static_cast<double>(va_arg(m_args.list, long double))
                                                    : va_arg(m_args.list, double);
    const detail::FloatText text = detail::FormatFloat(value, conversion, d.precision, d.alternate);
    Emit(d, SignOf(d, text.negative), FromAscii<CharT>(text.body));
  }

  void FormatCharacter(const Directive& d, bool wide) {
    const int value = va_arg(m_args.list, int);
    if (wide) {
      const char16_t c = static_cast<char16_t>(value);
      Emit(d, "", ToOutput<CharT>(std::u16string_view(&c, 1)));
    } else {
      const char c = static_cast<char>(value);
      Emit(d, "", ToOutput<CharT>(std::string_view(&c, 1)));
    }
  }

  void FormatString(const Directive& d, bool wide) {
    if (wide) {
      const char16_t* text = va_arg(m_args.list, const char16_t*);
      if (text == nullptr) text = u"(null)";
      Emit(d, "", ToOutput<CharT>(std::u16string_view(text, BoundedLength(text, d.precision))));
    } else {
      const char* text = va_arg(m_args.list, const char*);
      if (text == nullptr) text = "(null)";
      Emit(d, "", ToOutput<CharT>(std::string_view(text, BoundedLength(text, d.precision))));
    }
  }

  // Pads to the width: spaces before, zeros between prefix and body, or spaces after.
  void Emit(const Directive& d, std::string_view prefix, const std::basic_string<CharT>& body) {
    const std::size_t length = prefix.size() + body.size();
    const std::size_t padding = static_cast<std::size_t>(d.width) > length ? d.width - length : 0;
    const bool zeroPad = d.zero && !d.left;
    if (!d.left && !zeroPad) m_out.append(padding, ' ');
    m_out.append(prefix.begin(), prefix.end());
    if (zeroPad) m_out.append(padding, '0');
    m_out.append(body);
    if (d.left) m_out.append(padding, ' ');
  }

  const CharT* m_p;
  Arguments& m_args;
  std::basic_string<CharT> m_out;
};

template <typename CharT>
std::basic_string<CharT> FormatWith(const CharT* format, va_list list) {
  Arguments args;
  va_copy(args.list, list);
  std::basic_string<CharT> text = Formatter<CharT>(format, args).Run();
  va_end(args.list);
  return text;
}

}  // namespace

std::u16string FormatV(const char16_t* format, va_list args) { return FormatWith(format, args); }

std::u16string Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  return text;
}

std::string FormatNarrowV(const char* format, va_list args) { return FormatWith(format, args); }

std::string FormatNarrow(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatNarrowV(format, args);
  va_end(args);
  return text;
}

}  // namespace nx::text
