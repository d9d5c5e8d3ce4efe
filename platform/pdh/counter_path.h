// The parts of a counter path: "\\machine\object(parent/instance#index)\counter", the
// machine part, the parenthesised part and its parent and index optional.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::pdh {

struct CounterPath {
  std::u16string machine{};  // empty: the local computer
  std::u16string object{};
  std::u16string parent{};
  std::u16string instance{};
  bool hasInstance = false;
  std::uint32_t index = 0;
  std::u16string counter{};
};

// Nothing when the text is not a counter path: no object or counter name, a backslash in the
// counter name, an empty or unclosed instance part, text between it and the counter's
// backslash, or an index that is not a decimal number.
std::optional<CounterPath> ParseCounterPath(std::u16string_view path);

}  // namespace nx::pdh
