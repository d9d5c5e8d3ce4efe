/*
 * Text goes through a scan for four dotted numbers; only a text that passes is judged by value,
 * and one that does not is taken whole as a computer name. The numbers are then joined into one
 * 32-bit value, checked, and written back in plain form.
 */
#include "drivers/clients/opclink/machine_name.h"

#include <array>
#include <optional>

#include "drivers/kit/text/device_id.h"

namespace nx::opclink {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The four numbers of a dotted text; nothing when the text is not one.
std::optional<std::array<unsigned, 4>> DottedNumbers(std::u16string_view text) {
  std::array<unsigned, 4> numbers{};
  std::size_t part = 0;
  std::size_t digits = 0;  // of the current number
  bool trailing = false;   // blanks after the fourth number: only blanks may follow
  for (const char16_t c : text) {
    if (IsBlank(c)) {
      if (part == 3 && digits > 0) trailing = true;
      continue;
    }
    if (trailing) return std::nullopt;
    if (IsDigit(c)) {
      if (++digits > 3) return std::nullopt;
      numbers[part] = numbers[part] * 10 + static_cast<unsigned>(c - u'0');
    } else if (c == u'.' && digits > 0 && part < 3) {
      ++part;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  if (part != 3 || digits == 0) return std::nullopt;
  return numbers;
}

}  // namespace

MachineName ReadMachineName(std::u16string_view text) {
  const auto numbers = DottedNumbers(text);
  if (!numbers) return {MachineName::Kind::kComputer, std::u16string(text)};
  std::uint32_t address = 0;
  for (const unsigned number : *numbers) {
    if (number > 255) return {MachineName::Kind::kBadAddress, std::u16string(text)};
    address = address << 8 | number;
  }
  if (!kit::IsHostAddress(address)) return {MachineName::Kind::kBadAddress, std::u16string(text)};
  return {MachineName::Kind::kAddress, kit::FormatIpv4(address)};
}

}  // namespace nx::opclink
