/*
 * Turns device ID text into an IPv4 address and unit number, and back again. Parsing is one
 * left-to-right pass that collects five digit groups, then checks their ranges, so a malformed ID
 * yields nothing rather than a partial target.
 */
#include "drivers/plc_protocols/drv_westronics_tcp/device_id.h"

#include <array>

#include "drivers/kit/text/device_id.h"
#include "platform/text/utf.h"

namespace nx::westronics_tcp {
namespace {

constexpr std::size_t kGroups = 5;
constexpr std::size_t kMaxDigits = 3;
constexpr std::uint32_t kMaxOctet = 255;
constexpr std::uint32_t kMaxUnit = 249;
constexpr std::uint32_t kLoopback = 0x7F000001;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<DeviceTarget> ParseDeviceId(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  std::array<std::uint32_t, kGroups> groups{};
  for (std::size_t g = 0; g < kGroups; ++g) {
    if (g > 0) {
      if (at >= text.size() || text[at] != u'.') return std::nullopt;
      ++at;
    }
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
      // Refusing a fourth digit before it is added keeps a group at 999 or less, so the sum cannot
      // overflow.
      if (digits == kMaxDigits) return std::nullopt;
      groups[g] = groups[g] * 10 + static_cast<std::uint32_t>(text[at] - u'0');
    }
    if (digits == 0) return std::nullopt;
  }
  for (; at < text.size(); ++at) {
    if (text[at] != u' ') return std::nullopt;
  }
  std::uint32_t address = 0;
  for (std::size_t g = 0; g + 1 < kGroups; ++g) {
    if (groups[g] > kMaxOctet) return std::nullopt;
    address = address << 8 | groups[g];
  }
  const std::uint32_t unit = groups[kGroups - 1];
  if (unit > kMaxUnit || !kit::IsHostAddress(address)) return std::nullopt;
  if (address == kLoopback && unit != 0) return std::nullopt;
  return DeviceTarget{.address = address, .unit = static_cast<std::uint8_t>(unit)};
}

// Leading zeros are not kept: a unit typed as "001" comes back as "1".
std::u16string FormatDeviceId(const DeviceTarget& target) {
  return kit::FormatIpv4(target.address) + u"." + text::Utf8ToUtf16(std::to_string(target.unit));
}

}  // namespace nx::westronics_tcp
