#include "platform/files/archive_string.h"

#include <cassert>
#include <cstdint>

#include "platform/text/ansi.h"

namespace nx::archive {
namespace {

constexpr std::uint8_t kEscape8 = 0xFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kEscape16 = 0xFFFF;

enum class Prefix { Length, UnicodeMarker, Short };

Prefix ReadLengthOrMarker(bytes::ByteReader& in, std::uint32_t& length) {
  std::uint8_t length8;
  if (!in.u8(length8)) return Prefix::Short;
  if (length8 != kEscape8) {
    length = length8;
    return Prefix::Length;
  }
  std::uint16_t length16;
  if (!in.u16le(length16)) return Prefix::Short;
  if (length16 == kUnicodeMarker) return Prefix::UnicodeMarker;
  if (length16 != kEscape16) {
    length = length16;
    return Prefix::Length;
  }
  return in.u32le(length) ? Prefix::Length : Prefix::Short;
}

void WriteLength(bytes::ByteWriter& out, std::size_t length) {
  assert(length < 0xFFFFFFFFu);
  if (length < kEscape8) {
    out.u8(static_cast<std::uint8_t>(length));
    return;
  }
  out.u8(kEscape8);
  if (length < kUnicodeMarker) {
    out.u16le(static_cast<std::uint16_t>(length));
    return;
  }
  out.u16le(kEscape16);
  out.u32le(static_cast<std::uint32_t>(length));
}

}  // namespace

StringStatus ReadString(bytes::ByteReader& in, std::u16string& text) {
  bytes::ByteReader r = in;
  std::uint32_t length = 0;
  Prefix prefix = ReadLengthOrMarker(r, length);
  const bool unicode = prefix == Prefix::UnicodeMarker;
  if (unicode) {
    prefix = ReadLengthOrMarker(r, length);
    if (prefix == Prefix::UnicodeMarker) {
      length = kUnicodeMarker;
      prefix = Prefix::Length;
    }
  }
  if (prefix == Prefix::Short) return StringStatus::ShortLength;

  const std::uint64_t byteCount = unicode ? std::uint64_t{length} * 2 : length;
  if (byteCount > r.remaining()) return StringStatus::ShortText;
  bytes::ByteReader body = r.take(static_cast<std::size_t>(byteCount));

  if (unicode) {
    std::u16string wide(length, u'\0');
    for (char16_t& unit : wide) {
      std::uint16_t value = 0;
      body.u16le(value);
      unit = static_cast<char16_t>(value);
    }
    text = std::move(wide);
  } else {
    std::string narrow(length, '\0');
    body.bytes(length, narrow.data());
    text = text::AnsiToUtf16(narrow);
  }
  in = r;
  return StringStatus::Ok;
}

void WriteString(bytes::ByteWriter& out, std::u16string_view text, Charset charset) {
  if (charset == Charset::Ansi) {
    const std::string narrow = text::Utf16ToAnsi(text);
    WriteLength(out, narrow.size());
    out.bytes(narrow.data(), narrow.size());
    return;
  }
  out.u8(kEscape8);
  out.u16le(kUnicodeMarker);
  WriteLength(out, text.size());
  for (char16_t unit : text) out.u16le(static_cast<std::uint16_t>(unit));
}

}  // namespace nx::archive
