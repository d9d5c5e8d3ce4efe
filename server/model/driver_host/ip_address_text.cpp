#include "server/model/driver_host/ip_address_text.h"

#include <algorithm>
#include <array>

#include "platform/text/chars.h"

namespace {

constexpr int kMaxDigits = 3;

// Scans the four numbers: states 1, 3, 5 and 7 wait for a number's first digit, 2, 4 and 6
// are inside one of the first three numbers, 8 inside the last, 9 after it.
bool ScanIPAddress(const CString& text, std::array<int, 4>& numbers) {
  int state = 1;
  int digits = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR c = text[i];
    const bool space = nx::text::IsSpace(c);
    const bool digit = nx::text::IsDigit(c);
    // State 9 reads no number; it shares the last one's slot.
    int& number = numbers[static_cast<std::size_t>(std::min((state - 1) / 2, 3))];
    switch (state) {
      case 1:
      case 3:
      case 5:
      case 7:
        if (space) break;
        if (!digit) return false;
        number = c - u'0';
        digits = 1;
        ++state;
        break;
      case 2:
      case 4:
      case 6:
      case 8:
        if (digit) {
          if (++digits > kMaxDigits) return false;
          number = number * 10 + (c - u'0');
        } else if (c == u'.' && state != 8) {
          ++state;
        } else if (space) {
          if (state == 8) state = 9;
        } else {
          return false;
        }
        break;
      default:  // 9
        if (!space) return false;
        break;
    }
  }
  return state == 8 || state == 9;
}

bool AllEqual(const std::array<int, 4>& numbers, int value) {
  for (int number : numbers) {
    if (number != value) return false;
  }
  return true;
}

}  // namespace

void FormatIPAddress(DWORD address, CString& text) {
  text.Format(u"%d.%d.%d.%d", static_cast<int>(address & 0xFF), static_cast<int>((address >> 8) & 0xFF),
              static_cast<int>((address >> 16) & 0xFF), static_cast<int>(address >> 24));
}

bool IsValidIPAddress(CString& text) {
  std::array<int, 4> numbers{};
  if (!ScanIPAddress(text, numbers)) return false;
  for (int number : numbers) {
    if (number > 255) return false;
  }
  if (AllEqual(numbers, 255) || AllEqual(numbers, 0)) return false;
  text.Format(u"%d.%d.%d.%d", numbers[0], numbers[1], numbers[2], numbers[3]);
  return true;
}
