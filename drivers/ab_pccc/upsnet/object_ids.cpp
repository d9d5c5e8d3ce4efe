#include "drivers/ab_pccc/upsnet/object_ids.h"

#include <cstdio>

namespace nx::upsnet {
namespace {

// Dot-separated decimal numbers, each at most `limit`; nothing for any other text.
template <class Char>
std::optional<std::vector<std::uint64_t>> DottedNumbers(std::basic_string_view<Char> text, std::uint64_t limit) {
  std::vector<std::uint64_t> numbers;
  std::uint64_t value = 0;
  bool digits = false;
  for (const Char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > limit) return std::nullopt;
      digits = true;
    } else if (c == '.' && digits) {
      numbers.push_back(value);
      value = 0;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  numbers.push_back(value);
  return numbers;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> ArcsOfText(std::u16string_view text) {
  const auto numbers = DottedNumbers(text, 0xFFFFFFFFu);
  if (!numbers || numbers->size() < 2) return std::nullopt;
  return std::vector<std::uint32_t>(numbers->begin(), numbers->end());
}

std::string TextOfSubIdentifiers(std::span<const std::uint32_t> subIdentifiers) {
  if (subIdentifiers.empty()) return {};
  const std::uint32_t first = subIdentifiers[0];
  const std::uint32_t top = first < 40 ? 0 : first < 80 ? 1 : 2;
  std::vector<std::uint32_t> arcs{top, first - 40 * top};
  arcs.insert(arcs.end(), subIdentifiers.begin() + 1, subIdentifiers.end());
  return TextOfArcs(arcs);
}

std::string TextOfArcs(std::span<const std::uint32_t> arcs) {
  std::string text;
  for (const std::uint32_t arc : arcs) {
    if (!text.empty()) text += '.';
    text += std::to_string(arc);
  }
  return text;
}

std::string IpText(std::span<const std::uint8_t, 4> octets) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d.%03d.%03d.%03d", octets[0], octets[1], octets[2], octets[3]);
  return text;
}

std::optional<std::vector<std::uint8_t>> OctetsOfDottedText(std::string_view text) {
  const auto numbers = DottedNumbers(text, 0xFFFFFFFFu);
  if (!numbers) return std::nullopt;
  std::vector<std::uint8_t> octets;
  for (const std::uint64_t n : *numbers) octets.push_back(static_cast<std::uint8_t>(n & 0xFF));
  return octets;
}

}  // namespace nx::upsnet
