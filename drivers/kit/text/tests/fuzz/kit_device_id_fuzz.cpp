// The device-ID readers on arbitrary text: the first byte and the length choose the rules, the
// rest is the text (as UTF-16 code units, two bytes each). A valid dotted address, routing path
// or flagged address reads back from its normal form as the same; a refused read leaves the
// cursor where it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/kit/text/device_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  using namespace nx::kit;
  const Ipv4Rules rules{.blanksBeforeParts = (choice & 0x01) != 0,
                        .blanksAfterParts = (choice & 0x02) != 0,
                        .closeAfterPart = (choice & 0x04) != 0 ? u'>' : u'\0',
                        .maxDigits = (choice & 0x08) != 0 ? 0u : 3u,
                        .blanks = static_cast<Blanks>(size % 3),
                        .blanksBetweenLeadingDigits = (choice & 0x20) != 0};
  const bool hostOnly = (choice & 0x10) != 0;
  const DottedCheck check = CheckDotted(text, rules, hostOnly);
  if (check.verdict == Dotted::Valid) {
    if (hostOnly && !IsHostAddress(check.address)) __builtin_trap();
    const DottedCheck again = CheckDotted(FormatIpv4(check.address), {}, hostOnly);
    if (again.verdict != Dotted::Valid || again.address != check.address) __builtin_trap();
  }
  // The four numbers as written agree with the address wherever an address is read.
  TextCursor numbersCursor(text);
  const auto numbers = ReadDottedNumbers(numbersCursor, rules);
  TextCursor addressCursor(text);
  const auto address = ReadIpv4(addressCursor, rules);
  if (!numbers && numbersCursor.Position() != 0) __builtin_trap();
  if (address) {
    if (!numbers || numbersCursor.Position() != addressCursor.Position()) __builtin_trap();
    std::uint32_t joined = 0;
    for (const std::uint32_t n : *numbers) joined = joined << 8 | n;
    if (joined != *address) __builtin_trap();
  }
  TextCursor cursor(text);
  if ((choice & 0x20) != 0) {
    if (!ReadBracketedHost(cursor) && cursor.Position() != 0) __builtin_trap();
  } else if (!ReadIpv4(cursor, rules) && cursor.Position() != 0) {
    __builtin_trap();
  }
  const auto unit = ReadUnitSuffix(cursor, {.blanks = (choice & 0x40) != 0, .highest = 255});
  if (unit && *unit > 255) __builtin_trap();
  TextCursor pathCursor(text);
  if (const auto hops = ReadRoutePath(pathCursor)) {
    const std::u16string normal = FormatRoutePath(*hops);
    TextCursor again(normal);
    const auto reread = ReadRoutePath(again);
    if (!reread || !again.AtEnd() || FormatRoutePath(*reread) != normal) __builtin_trap();
  } else if (pathCursor.Position() != 0) {
    __builtin_trap();
  }
  TextCursor flaggedCursor(text);
  if (const auto id = ReadFlaggedIpv4(flaggedCursor, u'A', rules)) {
    const std::u16string normal = FormatFlaggedIpv4(*id, u'A');
    TextCursor again(normal);
    const auto reread = ReadFlaggedIpv4(again, u'A');
    if (!reread || reread->flagged != id->flagged || reread->address != id->address) __builtin_trap();
  } else if (flaggedCursor.Position() != 0) {
    __builtin_trap();
  }
  const auto station = ParseStation(text, 1, (choice & 0x80) != 0 ? 999 : 255);
  if (station && (*station < 1 || *station > 999)) __builtin_trap();
  return 0;
}
