// Counter paths on any text (UTF-16 code units, two bytes each): the parser reads only within
// the text, and what it accepts has an object, a counter without a backslash and, when there is
// an instance part, a non-empty instance.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pdh/counter_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const auto path = nx::pdh::ParseCounterPath(text);
  if (!path) return 0;
  if (path->object.empty() || path->counter.empty() || path->counter.find(u'\\') != std::u16string::npos)
    __builtin_trap();
  if (path->hasInstance && path->instance.empty()) __builtin_trap();
  if (!path->hasInstance && (!path->parent.empty() || path->index != 0)) __builtin_trap();
  return 0;
}
