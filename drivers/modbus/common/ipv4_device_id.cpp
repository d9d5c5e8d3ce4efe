#include "drivers/modbus/common/ipv4_device_id.h"

namespace nx::modbus {
namespace {

bool IsSpace(char16_t c) { return c == u' '; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<std::uint32_t> ParseIpv4DeviceId(std::u16string_view text) {
  std::uint32_t address = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != u'.') return std::nullopt;
      ++at;
    }
    while (at < text.size() && IsSpace(text[at])) ++at;
    unsigned value = 0;
    int digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      if (++digits > 3) return std::nullopt;
      value = value * 10 + static_cast<unsigned>(text[at] - u'0');
    }
    if (digits == 0 || value > 255) return std::nullopt;
    while (at < text.size() && IsSpace(text[at])) ++at;
    address = address << 8 | value;
  }
  if (at != text.size()) return std::nullopt;
  return address;
}

std::u16string FormatIpv4DeviceId(std::uint32_t address) {
  std::u16string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned part = address >> shift & 0xFF;
    if (!text.empty()) text += u'.';
    const std::string digits = std::to_string(part);
    text.append(digits.begin(), digits.end());
  }
  return text;
}

}  // namespace nx::modbus
