// Strings in the class-library archive format of the legacy project files (".kdp"):
//   a length byte below 0xFF;
//   or 0xFF, then a 16-bit length below 0xFFFF;
//   or 0xFF 0xFFFF, then a 32-bit length;
// then that many 8-bit characters (Windows-1252). A Unicode string starts with the marker
// 0xFF 0xFFFE, then its length in the same escalating form (counting UTF-16 units; a 16-bit
// 0xFFFE there is a plain length), then the UTF-16LE text. All numbers are little-endian.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::archive {

enum class StringStatus {
  Ok,
  ShortLength,  // the bytes end inside the length (or the Unicode marker)
  ShortText,    // the length claims more text than the bytes hold
};

// Reads one string. On failure nothing is consumed and `text` is left alone; the length is
// checked against the bytes remaining before any memory is taken for the text.
StringStatus ReadString(bytes::ByteReader& in, std::u16string& text);

enum class Charset { Ansi, Unicode };

// Writes one string in the shortest length form. Ansi writes the text as Windows-1252 (a
// character it cannot hold becomes '?'); Unicode writes the marker and UTF-16LE.
void WriteString(bytes::ByteWriter& out, std::u16string_view text, Charset charset);

}  // namespace nx::archive
