// Subscripts written in brackets after a name ("[10]", "[2, 3]", "[1,2,3]"), in addresses and
// in L5K declarations alike: one to three decimal numbers, blanks allowed around the commas.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace nx::cipnet {

using Subscripts = std::array<std::uint32_t, 3>;

// The numbers from the text's first "[" on (0 for those not given); the text is cut at that
// "[". Numbers stop growing at a hundred million.
template <typename Char>
Subscripts TakeSubscripts(std::basic_string_view<Char>& text) {
  Subscripts at{};
  const std::size_t open = text.find(Char('['));
  if (open == std::basic_string_view<Char>::npos) return at;
  std::basic_string_view<Char> rest = text.substr(open + 1);
  text = text.substr(0, open);
  const auto skipBlanks = [&rest] {
    while (!rest.empty() && (rest.front() == Char(' ') || rest.front() == Char('\t'))) rest.remove_prefix(1);
  };
  constexpr std::uint32_t kTooLarge = 100000000;
  for (std::uint32_t& value : at) {
    skipBlanks();
    std::size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= Char('0') && rest[digits] <= Char('9'); ++digits) {
      if (value < kTooLarge) value = value * 10 + static_cast<std::uint32_t>(rest[digits] - Char('0'));
    }
    rest.remove_prefix(digits);
    skipBlanks();
    if (digits == 0 || rest.empty() || rest.front() != Char(',')) break;
    rest.remove_prefix(1);
  }
  return at;
}

}  // namespace nx::cipnet
