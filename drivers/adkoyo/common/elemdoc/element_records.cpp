/*
 * Turns one line of element documentation into the parts of a tag. SplitRecord cuts the line into
 * fields, SplitElementName takes the element apart, and the letters it finds decide the data type
 * in ImportedType and the address in MapAccumulatorElement. The functions share no state, and bad
 * input gives empty or shortened values rather than an error.
 */
#include "drivers/adkoyo/common/elemdoc/element_records.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/values/datatype.h"
#include "drivers/protocols/koyo/address_notation.h"

namespace nx::adkoyo {
namespace {

constexpr std::size_t kUsedFields = 4;
constexpr std::uint32_t kCounterAccumulatorBase = 1000;
constexpr std::u16string_view kRemoved = u" ~`!@#$%^&*()-+={[}]|\\:;\"'<,>.?/";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The field at `at`, moved past its comma.
std::u16string_view NextField(std::u16string_view line, std::size_t& at) {
  // A line with too few fields ends up here, so its missing fields are empty.
  if (at >= line.size()) return {};
  std::size_t end = 0;
  std::size_t next = 0;
  if (line[at] == u'"') {
    // To the next double quote that is not one of a pair.
    std::size_t i = at + 1;
    while (i < line.size()) {
      if (line[i] == u'"') {
        if (i + 1 < line.size() && line[i + 1] == u'"') {
          // Both quotes of a pair are stepped over and stay in the field: "d""e" gives d""e.
          i += 2;
          continue;
        }
        break;
      }
      ++i;
    }
    // Without a closing quote i has reached line.size(), and the field takes the rest of the line.
    const std::u16string_view field = line.substr(at + 1, i - std::min(i, at + 1));
    end = i;
    // Anything between the closing quote and the next comma is dropped.
    next = line.find(u',', std::min(end, line.size()));
    at = next == std::u16string_view::npos ? line.size() : next + 1;
    return field;
  }
  next = line.find(u',', at);
  end = next == std::u16string_view::npos ? line.size() : next;
  const std::u16string_view field = line.substr(at, end - at);
  at = next == std::u16string_view::npos ? line.size() : next + 1;
  return field;
}

std::u16string Cut(std::u16string_view field, std::size_t length) { return std::u16string(field.substr(0, length)); }

}  // namespace

ElementRecord SplitRecord(std::u16string_view line) {
  std::array<std::u16string_view, kUsedFields> fields{};
  std::size_t at = 0;
  // The third field is read only to get past it to the description.
  for (auto& field : fields) field = NextField(line, at);
  return {.element = Cut(fields[0], kMaxElementLength),
          .nickname = std::u16string(fields[1]),
          .description = Cut(fields[3], kMaxDescriptionLength)};
}

ElementName SplitElementName(std::u16string_view element) {
  ElementName name;
  std::size_t i = 0;
  while (i < element.size() && IsBlank(element[i])) ++i;
  while (i < element.size() && IsLetter(element[i])) name.letters.push_back(element[i++]);
  for (; i < element.size() && element[i] != u'.'; ++i) {
    // Other characters are passed over without ending the number, so "X1-7" gives 17.
    if (element[i] < u'0' || element[i] > u'9') continue;
    name.number = name.number * 10 + static_cast<std::uint32_t>(element[i] - u'0');
    // The test comes after each digit, so the number never exceeds 999999999 and cannot overflow
    // 32 bits.
    if (name.number > 99999999) break;  // no element number is longer
  }
  return name;
}

std::u16string MapAccumulatorElement(const ElementName& name, std::u16string_view element) {
  std::uint32_t number = 0;
  if (name.letters == u"TA") {
    number = name.number;
  } else if (name.letters == u"CTA") {
    number = name.number + kCounterAccumulatorBase;
  } else {
    return std::u16string(element);
  }
  // The number is written anew, so leading zeros go: TA005 becomes V5, and CTA17 becomes V1017.
  const std::string digits = std::to_string(number);
  return u"V" + std::u16string(digits.begin(), digits.end());
}

std::optional<int> ImportedType(std::u16string_view letters) {
  // The bit areas: the DirectLOGIC notation's prefixes, V-memory's aside.
  const std::span<const std::u16string_view> prefixes = koyo::kKSequenceNotation.prefixes;
  if (letters != u"V" && std::find(prefixes.begin(), prefixes.end(), letters) != prefixes.end())
    return DATATYPE_BOOLEAN;
  if (letters == u"TA" || letters == u"CTA") return DATATYPE_BCD;
  if (letters == u"V") return DATATYPE_SHORT;
  return std::nullopt;
}

std::u16string CleanTagName(std::u16string_view nickname) {
  std::u16string name;
  for (const char16_t c : nickname) {
    if (kRemoved.find(c) == std::u16string_view::npos) name.push_back(c);
  }
  // Underscores are stripped after the punctuation, so those behind it go too: "!_A" gives "A".
  const std::size_t first = name.find_first_not_of(u'_');
  return first == std::u16string::npos ? std::u16string() : name.substr(first);
}

}  // namespace nx::adkoyo
