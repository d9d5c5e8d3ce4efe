/*
 * Converts AMS Net IDs between text and six bytes. ParseNetId scans the text once, character by
 * character, then checks the finished numbers as a whole.
 */
#include "drivers/twincat_optilogic/adsdrv/settings/net_id.h"

#include <algorithm>

#include "drivers/kit/text/text_cursor.h"

namespace nx::adsdrv {
namespace {

constexpr std::size_t kNumbers = 6;
constexpr int kMaxDigits = 3;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<NetIdBytes> ParseNetId(std::u16string_view text) {
  std::array<int, kNumbers> numbers{};
  std::size_t number = 0;
  int digits = 0;      // of the current number; 0 before its first
  bool ended = false;  // the sixth number ended with a blank
  for (const char16_t c : text) {
    if (ended) {
      if (c != u' ') return std::nullopt;
    } else if (digits == 0) {
      if (c == u' ') continue;
      if (!IsDigit(c)) return std::nullopt;
      numbers[number] = c - u'0';
      digits = 1;
    } else if (IsDigit(c)) {
      // Three digits keep a number at 999 or less, so the int cannot overflow; "256" passes here
      // and fails the range check after the loop.
      if (digits == kMaxDigits) return std::nullopt;
      numbers[number] = numbers[number] * 10 + (c - u'0');
      ++digits;
    } else if (number + 1 == kNumbers) {
      if (c != u' ') return std::nullopt;
      ended = true;
    } else if (c == u'.') {
      ++number;
      // Back to 0, so the next character must be a blank or a digit; a second dot in a row is
      // refused.
      digits = 0;
    } else if (c != u' ') {
      return std::nullopt;
    }
  }
  // Catches too few numbers, and a text ending in a dot, where the last number has no digit.
  if (number + 1 != kNumbers || digits == 0) return std::nullopt;
  if (std::ranges::any_of(numbers, [](int n) { return n > 255; })) return std::nullopt;
  if (std::all_of(numbers.begin(), numbers.begin() + 4, [](int n) { return n == 255; })) return std::nullopt;
  if (std::ranges::all_of(numbers, [](int n) { return n == 0; })) return std::nullopt;
  NetIdBytes netId{};
  std::ranges::transform(numbers, netId.begin(), [](int n) { return static_cast<std::uint8_t>(n); });
  return netId;
}

std::u16string NetIdText(const NetIdBytes& netId) {
  std::u16string text;
  for (const std::uint8_t n : netId) {
    if (!text.empty()) text += u'.';
    text += kit::DecimalText(n);
  }
  return text;
}

}  // namespace nx::adsdrv
