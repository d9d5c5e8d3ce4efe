/*
 * Splits a reply line into views and turns them into numbers. The number readers all go through
 * one template that trims first, and a field that does not parse comes back as nothing. The views
 * point into the caller's text, which must outlive them.
 */
#include "drivers/protocols/yokogawa/reply_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace nx::yokogawa {
namespace {

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Number value = 0;
  // Stops at the first character that is not part of the number, so the end is checked too: "12a"
  // gives nothing, as does a value out of range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> IntOf(std::string_view text) { return NumberOf<int>(text); }
std::optional<double> DoubleOf(std::string_view text) { return NumberOf<double>(text); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// An empty field keeps its place: "a,,b" gives three, and an empty text gives one.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

// "ST01,A" with a skip of 2 has its comma at 4, so "01" is read as 1.
std::optional<int> LeadingNumber(std::string_view line, std::size_t skip) {
  if (line.size() < skip) return std::nullopt;
  return IntOf(
      line.substr(skip, line.find(',') == std::string_view::npos ? std::string_view::npos : line.find(',') - skip));
}

}  // namespace nx::yokogawa
