#include "platform/text/compare.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace nx::text {
namespace {

// Upper-case letters and the distance to their lower-case forms. An alternating range
// holds upper/lower pairs: the units at even offsets from `first` are upper-case and each
// is followed by its lower-case form.
struct CaseRange {
  char16_t first;
  char16_t last;
  std::int32_t toLower;
  bool alternating;
};

constexpr CaseRange kCaseRanges[] = {
    {0x0041, 0x005A, 32, false},                               // Basic Latin
    {0x00C0, 0x00D6, 32, false},                               // Latin-1
    {0x00D8, 0x00DE, 32, false},   {0x0100, 0x012F, 1, true},  // Latin Extended-A
    {0x0132, 0x0137, 1, true},     {0x0139, 0x0148, 1, true},   {0x014A, 0x0177, 1, true},
    {0x0178, 0x0178, -121, false},                             // Y with diaeresis pairs with U+00FF
    {0x0179, 0x017E, 1, true},     {0x01CD, 0x01DC, 1, true},  // Latin Extended-B, regular pairs
    {0x01DE, 0x01EF, 1, true},     {0x01F8, 0x021F, 1, true},   {0x0222, 0x0233, 1, true},
    {0x0246, 0x024F, 1, true},     {0x0386, 0x0386, 38, false},  // Greek
    {0x0388, 0x038A, 37, false},   {0x038C, 0x038C, 64, false}, {0x038E, 0x038F, 63, false},
    {0x0391, 0x03A1, 32, false},   {0x03A3, 0x03AB, 32, false}, {0x03D8, 0x03EF, 1, true},
    {0x0400, 0x040F, 80, false},  // Cyrillic
    {0x0410, 0x042F, 32, false},   {0x0460, 0x0481, 1, true},   {0x048A, 0x04BF, 1, true},
    {0x04C0, 0x04C0, 15, false},   {0x04C1, 0x04CE, 1, true},   {0x04D0, 0x052F, 1, true},
    {0x0531, 0x0556, 48, false},                                 // Armenian
    {0x1E00, 0x1E95, 1, true},                                   // Latin Extended Additional
    {0x1EA0, 0x1EFF, 1, true},     {0x2160, 0x216F, 16, false},  // Roman numerals
    {0x24B6, 0x24CF, 26, false},                                 // circled letters
    {0xFF21, 0xFF3A, 32, false},                                 // full-width Latin
};

// Lower-case letters whose upper-case form maps back to a different lower-case letter.
struct UpperOnly {
  char16_t lower;
  char16_t upper;
};

constexpr UpperOnly kUpperOnly[] = {
    {0x017F, 0x0053},  // long s
    {0x03C2, 0x03A3},  // final sigma
};

bool IsUpperIn(const CaseRange& r, char16_t c) {
  return c >= r.first && c <= r.last && (!r.alternating || (c - r.first) % 2 == 0);
}

bool IsLowerIn(const CaseRange& r, char16_t c) {
  if (r.alternating) return c > r.first && c <= r.last && (c - r.first) % 2 == 1;
  return c >= r.first + r.toLower && c <= r.last + r.toLower;
}

// Lower-case folding for comparisons: letters that share an upper-case form fold together.
// ASCII, the text of almost every name compared, folds without the tables.
char16_t Fold(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  return ToLower(ToUpper(c));
}

}  // namespace

char16_t ToLower(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  for (const CaseRange& r : kCaseRanges) {
    if (IsUpperIn(r, c)) return static_cast<char16_t>(c + r.toLower);
  }
  return c;
}

char16_t ToUpper(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
  for (const CaseRange& r : kCaseRanges) {
    if (IsLowerIn(r, c)) return static_cast<char16_t>(c - r.toLower);
  }
  for (const UpperOnly& u : kUpperOnly) {
    if (u.lower == c) return u.upper;
  }
  return c;
}

void MakeUpper(std::u16string& text) { std::transform(text.begin(), text.end(), text.begin(), ToUpper); }

void MakeLower(std::u16string& text) { std::transform(text.begin(), text.end(), text.begin(), ToLower); }

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const char16_t fa = Fold(a[i]);
    const char16_t fb = Fold(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace nx::text

namespace {

// Null sorts before every text and equals null; nothing when neither is null.
std::optional<int> CompareNulls(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  return std::nullopt;
}

}  // namespace

int lstrcmpiW(const WCHAR* a, const WCHAR* b) {
  if (const auto nulls = CompareNulls(a, b)) return *nulls;
  return nx::text::CompareNoCase(a, b);
}

int lstrcmpW(const WCHAR* a, const WCHAR* b) {
  if (const auto nulls = CompareNulls(a, b)) return *nulls;
  const int order = std::u16string_view(a).compare(b);
  return (order > 0) - (order < 0);
}

int lstrlenW(const WCHAR* text) { return text == nullptr ? 0 : static_cast<int>(std::u16string_view(text).size()); }
