#include "drivers/mitsubishi/common/melsec_address_text.h"

namespace nx::mitsubishi {
namespace {

constexpr int kDimensionDigits = 3;

}  // namespace

std::optional<std::int32_t> ReadMelsecDigits(kit::TextCursor& cursor, int base, int most) {
  const kit::NumberRules rules{.base = static_cast<unsigned>(base)};
  std::int32_t value = 0;
  int count = 0;
  for (int digit = kit::DigitValue(cursor.Peek(), rules); count < most && digit >= 0;
       digit = kit::DigitValue(cursor.Peek(), rules)) {
    value = value * base + digit;
    cursor.Advance();
    ++count;
  }
  if (count == 0) return std::nullopt;
  return value;
}

bool ReadMelsecDimensions(kit::TextCursor& cursor, std::int32_t& rows, std::int32_t& columns) {
  if (cursor.AtEnd()) return true;
  if (!cursor.Take(u'[')) return false;
  const auto first = ReadMelsecDigits(cursor, 10, kDimensionDigits);
  if (!first || !cursor.Take(u']')) return false;
  rows = 1;
  columns = *first;
  cursor.SkipBlanks(kit::Blanks::Space);
  if (cursor.AtEnd()) return true;
  if (!cursor.Take(u'[')) return false;
  const auto second = ReadMelsecDigits(cursor, 10, kDimensionDigits);
  if (!second || !cursor.Take(u']')) return false;
  rows = *first;
  columns = *second;
  return cursor.AtEnd();
}

}  // namespace nx::mitsubishi
