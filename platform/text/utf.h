// Conversions between UTF-8 (paths, environment, console) and UTF-16 (all wide text).
#pragma once

#include <string>
#include <string_view>

namespace nx::text {

// Invalid sequences become U+FFFD; conversion never fails.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Length of a zero-terminated UTF-16 text (null reads as empty).
std::size_t Length(const char16_t* text);

}  // namespace nx::text
