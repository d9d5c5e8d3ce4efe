#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_id.h"

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::toyopuc::eth {
namespace {

constexpr std::size_t kIdCharacters = 62;
constexpr kit::Ipv4Rules kDotted{.blanksBeforeParts = false, .blanksAfterParts = false, .maxDigits = 0};
constexpr std::uint64_t kHighestStation = 0xFFFF;

// A token of the path: its letter and a decimal number up to `highest`.
std::optional<std::uint64_t> Token(kit::TextCursor& cursor, char16_t letter, std::uint64_t lowest,
                                   std::uint64_t highest) {
  if (!cursor.Take(letter)) return std::nullopt;
  const auto number = cursor.Number({.base = 10, .cap = highest + 1});
  if (!number || *number < lowest || *number > highest) return std::nullopt;
  return number;
}

// "[" hop { "," hop } "]" at the end of the ID, a hop "[P<n>,]L<n>,S<n>".
bool ReadRelayPath(kit::TextCursor& cursor, DeviceTarget& target) {
  if (!cursor.Take(u'[')) return false;
  do {
    if (target.hopCount == kMaxRelayHops) return false;
    RelayHop& hop = target.hops[target.hopCount++];
    if (cursor.Peek() == u'P') {
      const auto program = Token(cursor, u'P', 1, kHighestRelayProgram);
      if (!program || !cursor.Take(u',')) return false;
      hop.program = static_cast<std::uint8_t>(*program);
    }
    const auto link = Token(cursor, u'L', 0, kHighestLink);
    if (!link || !cursor.Take(u',')) return false;
    const auto station = Token(cursor, u'S', 0, kHighestStation);
    if (!station) return false;
    hop.link = static_cast<std::uint8_t>(*link);
    hop.station = static_cast<std::uint16_t>(*station);
  } while (cursor.Take(u','));
  return cursor.Take(u']') && cursor.AtEnd();
}

}  // namespace

std::u16string DeviceIdNormalForm(std::u16string_view id) {
  return kit::UpperAscii(id.substr(0, std::min(id.size(), kIdCharacters)));
}

std::optional<DeviceTarget> DeviceTargetOf(std::u16string_view id) {
  const std::u16string text = DeviceIdNormalForm(id);
  kit::TextCursor cursor(text);
  const auto address = kit::ReadIpv4(cursor, kDotted);
  if (!address) return std::nullopt;
  DeviceTarget target{.address = *address};
  if (cursor.AtEnd()) return target;
  if (!ReadRelayPath(cursor, target)) return std::nullopt;
  return target;
}

}  // namespace nx::toyopuc::eth
