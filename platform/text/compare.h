// Case mapping and comparison of UTF-16 text, independent of the C locale.
//
// Case mapping is Unicode's simple (one unit to one unit) mapping for ASCII, Latin-1,
// Latin Extended-A, the regular pairs of Latin Extended-B and Latin Extended Additional,
// Greek, Cyrillic, Armenian, Roman numerals, circled letters and full-width Latin.
// Other units, and the dotted and dotless i of Turkish, are left as they are.
// Comparisons are ordinal by code unit: case-insensitive ones compare lower-case foldings
// (so '_' sorts before letters, as the system's runtime has it).
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::text {

char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
void MakeUpper(std::u16string& text);
void MakeLower(std::u16string& text);

// -1, 0 or 1.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace nx::text

// The system's string functions. A null text sorts before any other and equals another
// null; lstrlenW of null is 0.
int lstrcmpiW(const WCHAR* a, const WCHAR* b);
int lstrcmpW(const WCHAR* a, const WCHAR* b);
int lstrlenW(const WCHAR* text);
