/*
 * Derives the address that follows a given one by raising one decimal number in its text. Digits
 * after the last dot are raised if nothing else follows that dot; otherwise the first suitable run
 * before the dot is raised and the rest is put back. The sum is done on characters, so a long
 * number cannot overflow.
 */
#include "server/ui/tag_sheets/next_address.h"

#include <string>
#include <string_view>

namespace nx::ui::tags {
namespace {

CString ToCString(const std::u16string& text) { return CString(text.data(), static_cast<int>(text.size())); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The digit run plus one, as an unsigned decimal without leading zeros.
std::u16string Increment(std::u16string_view digits) {
  const std::size_t first = digits.find_first_not_of(u'0');
  std::u16string number(first == std::u16string_view::npos ? std::u16string_view(u"0") : digits.substr(first));
  std::size_t i = number.size();
  while (i > 0 && number[i - 1] == u'9') number[--i] = u'0';
  // Every digit was a 9 and is now a 0, so 99 has become 00 and needs a leading 1 to give 100.
  if (i == 0) {
    number.insert(number.begin(), u'1');
  } else {
    ++number[i - 1];
  }
  return number;
}

std::size_t DigitRunEnd(std::u16string_view text, std::size_t start) {
  while (start < text.size() && IsDigit(text[start])) ++start;
  return start;
}

}  // namespace

CString NextTagAddress(const CString& address) {
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<std::size_t>(address.GetLength()));
  std::u16string_view used = text;
  std::u16string_view setAside;
  const std::size_t dot = text.rfind(u'.');
  if (dot != std::u16string_view::npos) {
    const std::u16string_view tail = text.substr(dot + 1);
    // For example, "1.2.9" becomes "1.2.10", while "DB1.X" goes on below and becomes "DB2.X".
    if (!tail.empty() && DigitRunEnd(tail, 0) == tail.size()) {
      return ToCString(std::u16string(text.substr(0, dot + 1)).append(Increment(tail)));
    }
    used = text.substr(0, dot);
    setAside = text.substr(dot);
  }
  std::size_t start = 0;
  // A digit directly before white space cannot start the run, so "4 100" becomes "4 101".
  while (start < used.size() && !(IsDigit(used[start]) && (start + 1 == used.size() || !IsSpace(used[start + 1])))) {
    ++start;
  }
  // Without a number to raise, the address is returned unchanged.
  if (start == used.size()) return address;
  const std::u16string_view digits = used.substr(start, DigitRunEnd(used, start) - start);
  std::u16string next(used.substr(0, start));
  next.append(Increment(digits)).append(setAside);
  return ToCString(next);
}

}  // namespace nx::ui::tags
