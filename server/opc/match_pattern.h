// Name filters of browsing, matched without regard to case: '?' one character, '*' any run
// (also none), '#' one decimal digit, "[list]" one character of the list ("a-z" a range),
// "[!list]" one character not in it; every other character matches itself. A '[' without its
// ']' matches nothing.
#pragma once

#include <string_view>

namespace nx::opc {

bool MatchPattern(std::u16string_view text, std::u16string_view pattern);

}  // namespace nx::opc
