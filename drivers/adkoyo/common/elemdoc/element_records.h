// The records of an element documentation file as the controllers' programming software
// exports it: one line an element, with up to four comma-separated fields (element, nickname,
// wiring information, description), a field in double quotes running to the next single double
// quote. What becomes of a record: the letters and number of its element, the accumulators
// TA and CTA as the V words that hold them, the memory types imported, their data types, and
// the tag name its nickname gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::adkoyo {

inline constexpr std::size_t kMaxElementLength = 16;
inline constexpr std::size_t kMaxDescriptionLength = 65;

struct ElementRecord {
  std::u16string element;
  std::u16string nickname;
  std::u16string description;  // doubled double quotes still doubled
};

// The record of a line (blanks before it already skipped); the element and the description
// are cut to their lengths, the nickname is kept whole (a long one is renamed on import).
ElementRecord SplitRecord(std::u16string_view line);

struct ElementName {
  std::u16string letters;    // the leading letters, after blanks
  std::uint32_t number = 0;  // the decimal digits after them, up to a '.'
};
ElementName SplitElementName(std::u16string_view element);

// TA n becomes "Vn", CTA n "V(n + 1000)"; other elements stay as written.
std::u16string MapAccumulatorElement(const ElementName& name, std::u16string_view element);

// The data type of an imported memory type (a DATATYPE); nothing for one that is not imported
// (letters compared with case).
std::optional<int> ImportedType(std::u16string_view letters);

// The nickname without blanks and punctuation, and without leading underscores.
std::u16string CleanTagName(std::u16string_view nickname);

}  // namespace nx::adkoyo
