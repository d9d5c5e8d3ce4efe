#include "platform/text/ansi.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace nx::text {
namespace {

constexpr const char* kAnsiCodePage = "WINDOWS-1252";
constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor per direction and thread: descriptors carry shift state and must
// not be shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
    if (m_cd == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(m_cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false with errno set where it stops early.
  bool Run(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    char* src = const_cast<char*>(in);  // iconv never writes through its input pointer
    const bool done = iconv(m_cd, &src, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    in = src;
    return done;
  }

  void Reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t m_cd;
};

Converter& Widener() {
  thread_local Converter converter(kUtf16Native, kAnsiCodePage);
  return converter;
}

Converter& Narrower() {
  thread_local Converter converter(kAnsiCodePage, kUtf16Native);
  return converter;
}

// The bytes Windows-1252 leaves undefined; the system maps them to the same code points.
constexpr bool IsUndefinedInCodePage(unsigned value) {
  return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out(ansi.size(), u'\0');  // exactly one code unit per byte
  Converter& converter = Widener();
  converter.Reset();
  const char* in = ansi.data();
  std::size_t inLeft = ansi.size();
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(char16_t);
  while (inLeft > 0 && !converter.Run(in, inLeft, dst, outLeft)) {
    if (errno != EILSEQ || outLeft < sizeof(char16_t)) {
      throw std::runtime_error("iconv failed on single-byte text");
    }
    const char16_t unit = static_cast<unsigned char>(*in);
    std::memcpy(dst, &unit, sizeof unit);
    dst += sizeof unit;
    outLeft -= sizeof unit;
    ++in;
    --inLeft;
  }
  out.resize(out.size() - outLeft / sizeof(char16_t));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out(text.size(), '\0');  // never more than one byte per code unit
  Converter& converter = Narrower();
  converter.Reset();
  const char* in = reinterpret_cast<const char*>(text.data());
  std::size_t inLeft = text.size() * sizeof(char16_t);
  char* dst = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0 && !converter.Run(in, inLeft, dst, outLeft)) {
    if ((errno != EILSEQ && errno != EINVAL) || outLeft == 0) {
      throw std::runtime_error("iconv failed on UTF-16 text");
    }
    char16_t unit;
    std::memcpy(&unit, in, sizeof unit);
    std::size_t units = 1;
    if (IsHighSurrogate(unit) && inLeft >= 2 * sizeof(char16_t)) {
      char16_t next;
      std::memcpy(&next, in + sizeof unit, sizeof next);
      if (IsLowSurrogate(next)) units = 2;
    }
    *dst++ = IsUndefinedInCodePage(unit) ? static_cast<char>(unit) : '?';
    --outLeft;
    in += units * sizeof(char16_t);
    inLeft -= units * sizeof(char16_t);
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace nx::text
