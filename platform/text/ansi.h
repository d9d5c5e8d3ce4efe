// 8-bit "ANSI" text: the Windows-1252 code page, converted to and from UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace nx::text {

// Each byte becomes one UTF-16 code unit. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code points of the same value, as the system's
// own conversion does, so every byte string survives a round trip through UTF-16.
// Throws std::runtime_error only when the converter itself is missing from the system.
std::u16string AnsiToUtf16(std::string_view ansi);

// A character the code page cannot hold, or a lone surrogate, becomes '?'; a surrogate
// pair becomes one '?'. Nothing is approximated by a look-alike letter.
std::string Utf16ToAnsi(std::u16string_view text);

}  // namespace nx::text
