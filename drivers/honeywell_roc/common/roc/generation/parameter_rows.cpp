/*
 * Turns the texts of a parameter row into numbers and types for the tag maker and the list loader.
 * ParseParameterNumber builds on ParseDecimalText and splits the value into parameter and tenth.
 * DataTypeOfText and NameIsOneOf search their lists from the front and ignore case. Text that
 * cannot be read gives an empty result or DATATYPE_DEFAULT, not an error.
 */
#include "drivers/honeywell_roc/common/roc/generation/parameter_rows.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/compare.h"

namespace nx::roc {
namespace {

constexpr double kHighestParameter = 255;

struct TypeText {
  std::u16string_view prefix;
  DATATYPE type;
};

// In the order they are tried: "INT16" before "INT8", and every "UINT" before "INT".
constexpr std::array<TypeText, 14> kTypeTexts{{
    {u"BIT", DATATYPE_BOOLEAN},
    {u"FL", DATATYPE_FLOAT},
    {u"TLP", DATATYPE_DWORD},
    {u"UINT32", DATATYPE_DWORD},
    {u"BIN", DATATYPE_BYTE},
    {u"UINT8", DATATYPE_BYTE},
    {u"AC", DATATYPE_STRING},
    {u"DT6", DATATYPE_DATE},
    {u"TIME", DATATYPE_DATE},
    {u"HOURMINUTE", DATATYPE_BYTE},
    {u"INT16", DATATYPE_SHORT},
    {u"INT8", DATATYPE_CHAR},
    {u"UINT16", DATATYPE_WORD},
    {u"INT32", DATATYPE_LONG},
}};

bool BeginsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text::CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

// Blanks are dropped wherever they stand, so "5 4" reads as 54. from_chars ignores the locale: the
// decimal sign is a point on every machine.
std::optional<double> ParseDecimalText(std::u16string_view text) {
  std::string ascii;
  for (const char16_t c : text) {
    if (c > 0x7F) return std::nullopt;
    if (c != u' ') ascii.push_back(static_cast<char>(c));
  }
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The end must be reached, or "12abc" would pass as 12.
  if (ascii.empty() || error != std::errc{} || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

std::optional<ParameterNumber> ParseParameterNumber(std::u16string_view text) {
  const auto value = ParseDecimalText(text);
  if (!value) return std::nullopt;
  // As the number shows with one decimal.
  const double tenths = std::round(*value * 10);
  // Written as a negated range so that a NaN, which from_chars accepts, is refused too. 255.9
  // gives 2559 and passes; 255.96 rounds to 2560 and does not.
  if (!(tenths >= 0 && tenths < (kHighestParameter + 1) * 10)) return std::nullopt;
  const int whole = static_cast<int>(tenths);
  // 54.3 gives 543, so parameter 54 and tenth 3.
  return ParameterNumber{.parameter = whole / 10, .tenth = whole % 10};
}

DATATYPE DataTypeOfText(std::u16string_view text) {
  for (const TypeText& t : kTypeTexts) {
    if (BeginsWithNoCase(text, t.prefix)) return t.type;
  }
  return DATATYPE_DEFAULT;
}

bool NameIsOneOf(std::u16string_view name, std::span<const std::u16string_view> names) {
  for (const std::u16string_view n : names) {
    if (text::CompareNoCase(name, n) == 0) return true;
  }
  return false;
}

}  // namespace nx::roc
