// Character classes of the "C" locale, the same for every code unit type and never
// dependent on setlocale.
#pragma once

namespace nx::text {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsSpace(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r'); }

constexpr bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace nx::text
