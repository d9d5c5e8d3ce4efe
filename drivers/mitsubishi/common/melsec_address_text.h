// The reading the MELSEC address grammars share: a device name's letters, a number of a base
// taken digit by digit up to a count (the digits after it are the grammar's to judge), and the
// array dimensions "[c]" or "[r][c]" that end an address.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/kit/text/text_cursor.h"

namespace nx::mitsubishi {

// 'A' to 'Z': device names are read in upper case.
inline bool IsMelsecNameLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Up to `most` digits of `base` ('A' to 'F' in hexadecimal); nothing, and the cursor where it
// was, when none stands there.
std::optional<std::int32_t> ReadMelsecDigits(kit::TextCursor& cursor, int base, int most);

// "[c]" (one row of c) or "[r][c]", with spaces between the two, up to three digits each, and
// nothing after; true at the end of the text too, where `rows` and `columns` stay as they are.
bool ReadMelsecDimensions(kit::TextCursor& cursor, std::int32_t& rows, std::int32_t& columns);

}  // namespace nx::mitsubishi
