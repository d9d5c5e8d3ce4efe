// The reading of a date-time picker's typed text by its format, which a user (or the browser
// page) may give any text and a program any format: the bytes up to the first zero are the
// format, the rest the text. A text read must give a real calendar time, which its format shows
// again without fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/date_time_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* zero = std::find(data, end, 0);
  const std::u16string format(data, zero);
  const std::u16string text(zero == end ? end : zero + 1, end);
  constexpr SYSTEMTIME kBase{2024, 2, 3, 28, 13, 5, 9, 0};
  (void)nx::ui::FormatDateTime(format, kBase);
  const std::optional<SYSTEMTIME> read = nx::ui::ParseDateTime(format, text, kBase);
  if (!read) return 0;
  SYSTEMTIME again = *read;
  if (!nx::ui::NormalizeSystemTime(again) || again.wDayOfWeek != read->wDayOfWeek) std::abort();
  if (read->wHour > 23 || read->wMinute > 59 || read->wSecond > 59 || read->wMonth < 1 || read->wMonth > 12)
    std::abort();
  (void)nx::ui::FormatDateTime(format, *read);
  return 0;
}
