/*
 * Cuts a counter path into its parts from the outside in: the machine from the front, the counter
 * from the back, then the parenthesised instance out of what is left. Each step shortens the view
 * that the next one reads, so their order matters.
 */
#include "platform/pdh/counter_path.h"

namespace nx::pdh {
namespace {

constexpr std::uint32_t kMaxIndex = 0xFFFFFFFFu;

std::optional<std::uint32_t> DecimalIndex(std::u16string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    // Checked at each digit, so the 64-bit value can't overflow however long the text is.
    if (value > kMaxIndex) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// "parent/instance#index" into the path.
bool ReadInstance(std::u16string_view text, CounterPath& path) {
  if (text.empty()) return false;
  // The last '#' and the first '/' count: "a/b#c#2" gives parent "a", instance "b#c" and index 2.
  const std::size_t hash = text.rfind(u'#');
  if (hash != std::u16string_view::npos) {
    const auto index = DecimalIndex(text.substr(hash + 1));
    if (!index) return false;
    path.index = *index;
    text = text.substr(0, hash);
  }
  const std::size_t slash = text.find(u'/');
  if (slash != std::u16string_view::npos) {
    path.parent = text.substr(0, slash);
    text = text.substr(slash + 1);
    if (path.parent.empty()) return false;
  }
  if (text.empty()) return false;
  path.instance = text;
  path.hasInstance = true;
  return true;
}

}  // namespace

std::optional<CounterPath> ParseCounterPath(std::u16string_view text) {
  CounterPath path;
  if (text.starts_with(u"\\\\")) {
    text.remove_prefix(2);
    const std::size_t end = text.find(u'\\');
    if (end == 0 || end == std::u16string_view::npos) return std::nullopt;
    path.machine = text.substr(0, end);
    // The backslash after the machine stays, as the next check needs it.
    text.remove_prefix(end);
  }
  if (!text.starts_with(u'\\')) return std::nullopt;
  text.remove_prefix(1);
  const std::size_t counterAt = text.rfind(u'\\');
  if (counterAt == std::u16string_view::npos || counterAt + 1 == text.size()) return std::nullopt;
  path.counter = text.substr(counterAt + 1);
  std::u16string_view object = text.substr(0, counterAt);
  const std::size_t open = object.find(u'(');
  if (open != std::u16string_view::npos) {
    // Minus 2 drops both parentheses: "X(ab)" has size 5 and open 1, which leaves 2 characters.
    if (!object.ends_with(u')') || !ReadInstance(object.substr(open + 1, object.size() - open - 2), path)) {
      return std::nullopt;
    }
    object = object.substr(0, open);
  }
  if (object.empty() || object.find(u'\\') != std::u16string_view::npos) return std::nullopt;
  path.object = object;
  return path;
}

}  // namespace nx::pdh
