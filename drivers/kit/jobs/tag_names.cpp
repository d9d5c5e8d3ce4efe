#include "drivers/kit/jobs/tag_names.h"

#include <algorithm>

namespace nx::kit {
namespace {

constexpr int kMaxDigits = 7;

std::u16string Decimal(int value) {
  const std::string text = std::to_string(value);
  return {text.begin(), text.end()};
}

}  // namespace

void UnDoubleQuotes(std::u16string& text) {
  for (std::size_t at = text.find(u"\"\""); at != std::u16string::npos; at = text.find(u"\"\"", at + 1))
    text.erase(at, 1);
}

int CountDecimalDigits(unsigned number) {
  if (number == 0) return -1;
  int digits = 0;
  for (; number != 0; number /= 10) ++digits;
  return std::min(digits, kMaxDigits);
}

void LogTagRenamed(const ImportLog& log, std::u16string_view newName, std::u16string_view oldName, int rowDigits,
                   int columnDigits) {
  const std::u16string limit = Decimal(kMaxImportedNameLength);
  if (rowDigits == -1) {
    log(u"Database Error: Tag '" + std::u16string(oldName) + u"' exceeds " + limit + u" characters.  Tag renamed to '" +
            std::u16string(newName) + u"'.",
        kImportInformation);
    return;
  }
  std::u16string suffix = u"_" + std::u16string(static_cast<std::size_t>(std::max(1, rowDigits)), u'X');
  if (columnDigits != -1) suffix += u"_" + std::u16string(static_cast<std::size_t>(std::max(0, columnDigits)), u'Y');
  log(u"Database Error: Array tags '" + std::u16string(oldName) + suffix + u"' exceed " + limit +
          u" characters.  Tags renamed to '" + std::u16string(newName) + suffix + u"'.",
      kImportInformation);
}

}  // namespace nx::kit
