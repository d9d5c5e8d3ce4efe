/*
 * Converts text between UTF-8 and UTF-16 by way of 32-bit code points, and counts the units of a
 * zero-terminated text. Malformed input never stops a conversion: U+FFFD takes its place and
 * reading goes on. Nothing is kept between calls.
 */
#include "platform/text/utf.h"

namespace nx::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes the code point's one or two units at `out`; the count written.
std::size_t PutUtf16(char16_t* out, char32_t cp) {
  if (cp < 0x10000) {
    out[0] = static_cast<char16_t>(cp);
    return 1;
  }
  // For U+1F600 this leaves 0xF600: the upper bits 0x3D give 0xD83D and the low ten bits 0x200
  // give 0xDE00.
  cp -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which the caller ensures. U+20AC, for
// example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at in[i], advancing i; malformed input yields U+FFFD.
char32_t DecodeUtf8(std::string_view in, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(in[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  // The smallest code point that needs this many bytes. A lower result is an overlong form, such
  // as C0 AF for 0x2F, and is replaced.
  char32_t min;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
    min = 0x10000;
  } else
    return kReplacement;
  for (int k = 0; k < extra; ++k) {
    if (i >= in.size()) return kReplacement;
    const auto c = static_cast<unsigned char>(in[i]);
    // The byte is not consumed: `i` still points at it, so it starts the next sequence and the z
    // in E2 82 7A is kept.
    if ((c & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  // Every byte read gives at most one unit (a four-byte sequence gives two), so the text is
  // written in place; ASCII, most of what is converted, is copied without decoding.
  std::u16string out(utf8.size(), u'\0');
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out[units++] = byte;
      ++i;
      continue;
    }
    units += PutUtf16(&out[units], DecodeUtf8(utf8, i));
  }
  // The buffer began with one unit per byte; without the cut, text with longer sequences would end
  // in zeros.
  out.resize(units);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // A high half is joined only with a low half right after it, which is then skipped. A half on
    // its own is replaced, since UTF-8 has no form for it.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::size_t Length(const char16_t* text) {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace nx::text
