// Any address text: the next address never crashes, keeps an address without digits as it
// is, keeps the part set aside after the last '.', counts a digit run after the last '.' on in
// place, and grows by at most one character.
//
// The input is the address as UTF-16 code units (an odd last byte is dropped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/ui/tag_sheets/next_address.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(const std::u16string& text) {
  for (char16_t c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  const CString next = nx::ui::tags::NextTagAddress(CString(text.data(), static_cast<int>(text.size())));
  const std::u16string result(static_cast<const WCHAR*>(next), static_cast<std::size_t>(next.GetLength()));
  Check(result.size() <= text.size() + 1);
  bool digits = false;
  for (char16_t c : text) digits = digits || IsDigit(c);
  if (!digits) Check(result == text);
  const std::size_t dot = text.rfind(u'.');
  if (dot == std::u16string::npos) return 0;
  const std::u16string tail = text.substr(dot + 1);
  if (!tail.empty() && AllDigits(tail)) {
    Check(result != text && result.compare(0, dot + 1, text, 0, dot + 1) == 0);
    Check(AllDigits(result.substr(dot + 1)) && result.size() > dot + 1);
  } else {
    Check(result.size() >= tail.size() + 1 &&
          result.compare(result.size() - tail.size() - 1, tail.size() + 1, text, dot, tail.size() + 1) == 0);
  }
  return 0;
}
