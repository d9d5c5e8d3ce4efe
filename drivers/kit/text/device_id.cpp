/*
 * Reads the parts of a device ID from a TextCursor or a whole text, and writes addresses and
 * routing paths back in normal form. ReadDottedNumbers does the work for IPv4: ReadIpv4 adds the
 * bound of 255 and packs the four numbers, and route links, flagged addresses and CheckDotted
 * build on that. Readers that try one of several forms save the cursor's position first and rewind
 * to it on refusal, so a caller can try another form at the same place. What follows a successful
 * read stays unread, except in those that demand the end of the text.
 */
#include "drivers/kit/text/device_id.h"

#include <algorithm>

namespace nx::kit {
namespace {

constexpr std::uint32_t kMaxOctet = 255;
constexpr std::uint32_t kMaxPort = 65535;

// A link of a routing path: an address that is not 0.0.0.0, or a number of at most 255.
std::optional<RouteHop> ReadRouteLink(TextCursor& cursor) {
  if (const auto address = ReadIpv4(cursor)) {
    if (*address == 0) return std::nullopt;
    return RouteHop{.link = *address, .linkIsAddress = true};
  }
  const auto link = cursor.Number({.base = 10, .cap = 0xFFFFFFFFu, .maxDigits = 3});
  if (!link || *link > kMaxOctet) return std::nullopt;
  return RouteHop{.link = static_cast<std::uint32_t>(*link)};
}

// Reads from behind the '[' to the ']'. On refusal the cursor stays wherever reading stopped;
// ReadRoutePath puts it back. Links and ports share one separator, so only their order tells them
// apart: in "[4,2,3]" the 3 is a link, and the missing ',' after it refuses the path.
std::optional<std::vector<RouteHop>> ReadRouteHops(TextCursor& cursor) {
  std::vector<RouteHop> hops;
  // The body runs before any test for ']', so "[]" and a comma right before the ']' are refused
  // for want of a link.
  do {
    cursor.SkipBlanks();
    auto hop = ReadRouteLink(cursor);
    cursor.SkipBlanks();
    if (!hop || !cursor.Take(u',')) return std::nullopt;
    cursor.SkipBlanks();
    const auto port = cursor.Number({.base = 10, .cap = 0xFFFFFFFFu, .maxDigits = 5});
    if (!port || *port > kMaxPort) return std::nullopt;
    hop->port = static_cast<std::uint32_t>(*port);
    hops.push_back(*hop);
    cursor.SkipBlanks();
  } while (cursor.Take(u','));
  if (!cursor.Take(u']')) return std::nullopt;
  return hops;
}

// The digits of one number with blanks between them passed over, up to `maxDigits` in all (0:
// any count); the cursor after the last digit. Nothing, and the cursor where it was, without a
// digit or with too many.
std::optional<std::uint64_t> NumberAcrossBlanks(TextCursor& cursor, const Ipv4Rules& rules) {
  const std::size_t start = cursor.Position();
  const NumberRules decimal{.base = 10};
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (int digit; (digit = DigitValue(cursor.Peek(), decimal)) >= 0;) {
    // Leading zeros count as digits: with a limit of 3, "1 2 3 4" is refused at the 4.
    if (++digits > rules.maxDigits && rules.maxDigits != 0) {
      cursor.Rewind(start);
      return std::nullopt;
    }
    // Held at UINT32_MAX in each round, so the 64-bit product can't overflow however many digits
    // follow.
    value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(digit), 0xFFFFFFFFu);
    cursor.Advance();
    const std::size_t afterDigit = cursor.Position();
    cursor.SkipBlanks(rules.blanks);
    // Blanks are passed over only when another digit follows. In "1 92 .1" the blank after the 2
    // is handed back, and blanksAfterParts decides whether it may stand there.
    if (DigitValue(cursor.Peek(), decimal) < 0) cursor.Rewind(afterDigit);
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::array<std::uint32_t, 4>> ReadDottedNumbers(TextCursor& cursor, const Ipv4Rules& rules) {
  const std::size_t start = cursor.Position();
  const NumberRules number{.base = 10, .cap = 0xFFFFFFFFu, .maxDigits = rules.maxDigits};
  std::array<std::uint32_t, 4> numbers{};
  for (std::size_t part = 0; part < numbers.size(); ++part) {
    if (part > 0 && !cursor.Take(u'.')) {
      cursor.Rewind(start);
      return std::nullopt;
    }
    if (rules.blanksBeforeParts) cursor.SkipBlanks(rules.blanks);
    const bool acrossBlanks = rules.blanksBetweenLeadingDigits && part + 1 < numbers.size();
    const auto value = acrossBlanks ? NumberAcrossBlanks(cursor, rules) : cursor.Number(number);
    if (!value) {
      cursor.Rewind(start);
      return std::nullopt;
    }
    // The closing character is optional, so the result of Take is ignored. It must touch the
    // number: with '>' and blanks allowed, "1> .2" passes but "1 >.2" fails at the next '.'.
    if (rules.closeAfterPart != 0) cursor.Take(rules.closeAfterPart);
    if (rules.blanksAfterParts) cursor.SkipBlanks(rules.blanks);
    numbers[part] = static_cast<std::uint32_t>(*value);
  }
  return numbers;
}

std::optional<std::uint32_t> ReadIpv4(TextCursor& cursor, const Ipv4Rules& rules) {
  const std::size_t start = cursor.Position();
  const auto numbers = ReadDottedNumbers(cursor, rules);
  if (!numbers) return std::nullopt;
  std::uint32_t address = 0;
  for (const std::uint32_t value : *numbers) {
    // Checked before the shift, since 256 would spill into the octet before it. The four numbers
    // are already read by now, hence the rewind.
    if (value > kMaxOctet) {
      cursor.Rewind(start);
      return std::nullopt;
    }
    address = address << 8 | value;
  }
  return address;
}

DottedCheck CheckDotted(std::u16string_view text, const Ipv4Rules& rules, bool hostAddressesOnly) {
  TextCursor cursor(text);
  if (rules.blanksBeforeParts) cursor.SkipBlanks(rules.blanks);
  // The first character alone separates a name from a bad address: "plc-1" is NotDotted, "1plc" is
  // Invalid.
  if (cursor.Peek() < u'0' || cursor.Peek() > u'9') return {};
  // Back to the start, so that ReadIpv4 applies the blank rules itself.
  cursor.Rewind(0);
  const auto address = ReadIpv4(cursor, rules);
  if (!address || !cursor.AtEnd() || (hostAddressesOnly && !IsHostAddress(*address))) {
    return {.verdict = Dotted::Invalid};
  }
  return {.verdict = Dotted::Valid, .address = *address};
}

std::u16string FormatIpv4(std::uint32_t address) {
  std::u16string text;
  // The shift is signed so that the loop can end at -8.
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!text.empty()) text += u'.';
    text += DecimalText(address >> shift & 0xFF);
  }
  return text;
}

std::optional<std::vector<RouteHop>> ReadRoutePath(TextCursor& cursor) {
  const std::size_t start = cursor.Position();
  if (!cursor.Take(u'[')) return std::nullopt;
  auto hops = ReadRouteHops(cursor);
  if (!hops) cursor.Rewind(start);
  return hops;
}

std::u16string FormatRoutePath(std::span<const RouteHop> hops) {
  std::u16string text = u"[";
  for (const RouteHop& hop : hops) {
    // A size above 1 means a hop already follows the '['. No hops at all give "[]", which
    // ReadRoutePath refuses.
    if (text.size() > 1) text += u',';
    text += hop.linkIsAddress ? FormatIpv4(hop.link) : DecimalText(hop.link);
    text += u',';
    text += DecimalText(hop.port);
  }
  return text + u']';
}

std::optional<FlaggedIpv4> ReadFlaggedIpv4(TextCursor& cursor, char16_t letter, const Ipv4Rules& rules) {
  const std::size_t start = cursor.Position();
  // These blanks are skipped whatever blanksBeforeParts says, and also when no letter follows.
  cursor.SkipBlanks(rules.blanks);
  const bool flagged = cursor.TakeNoCase(letter);
  const auto address = ReadIpv4(cursor, rules);
  if (!address) {
    // ReadIpv4 rewinds only to behind the letter; this gives the letter and the blanks back too.
    cursor.Rewind(start);
    return std::nullopt;
  }
  return FlaggedIpv4{.flagged = flagged, .address = *address};
}

std::u16string FormatFlaggedIpv4(const FlaggedIpv4& id, char16_t letter) {
  const std::u16string address = FormatIpv4(id.address);
  return id.flagged ? std::u16string(1, UpperAscii(letter)) + address : address;
}

std::optional<std::u16string> ReadBracketedHost(TextCursor& cursor) {
  const std::size_t start = cursor.Position();
  if (!cursor.Take(u'<')) return std::nullopt;
  const std::u16string_view rest = cursor.Rest();
  const std::size_t close = rest.find(u'>');
  if (close == std::u16string_view::npos) {
    cursor.Rewind(start);
    return std::nullopt;
  }
  std::u16string name = WithoutBlanks(rest.substr(0, close));
  if (name.empty()) {
    cursor.Rewind(start);
    return std::nullopt;
  }
  // Rewind moves forward here. `close` counts from behind the '<': in "<my host>.7" that is 1 + 7
  // + 1 = 9, the '.'.
  cursor.Rewind(cursor.Position() + close + 1);
  return name;
}

std::optional<std::uint32_t> ReadUnitSuffix(TextCursor& cursor, const UnitRules& rules) {
  if (rules.blanks) cursor.SkipBlanks();
  // `absent` is returned as it is, without a check against `highest`.
  if (cursor.AtEnd()) return rules.absent;
  if (!cursor.Take(u'.')) return std::nullopt;
  if (rules.blanks) cursor.SkipBlanks();
  const auto unit = cursor.Number({.base = 10, .cap = 0xFFFFFFFFu, .maxDigits = rules.maxDigits});
  if (rules.blanks) cursor.SkipBlanks();
  if (!unit || !cursor.AtEnd() || *unit > rules.highest) return std::nullopt;
  return static_cast<std::uint32_t>(*unit);
}

std::optional<std::uint32_t> ParseStation(std::u16string_view text, std::uint32_t lowest, std::uint32_t highest,
                                          std::size_t maxDigits) {
  TextCursor cursor(text);
  // The cap lies one above the range, so a number too long to hold still compares as too large.
  // The sum is 64-bit because `highest` may be UINT32_MAX.
  const auto value = cursor.Number({.base = 10, .cap = std::uint64_t{highest} + 1, .maxDigits = maxDigits});
  if (!value || !cursor.AtEnd() || *value < lowest || *value > highest) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

PeriodFields SplitPeriodFields(std::u16string_view text, std::size_t count) {
  PeriodFields split;
  // A count above the eight places of the array is cut to eight.
  count = std::min(count, split.fields.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t period = text.find(u'.');
    if (period == std::u16string_view::npos) break;
    // The fields are views into the caller's text and are valid only as long as it is.
    split.fields[i] = text.substr(0, period);
    text.remove_prefix(period + 1);
  }
  split.rest = text;
  return split;
}

std::int32_t LeadingInteger(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at], Blanks::AnyWhiteSpace)) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  std::int64_t value = 0;
  // One above INT32_MAX, the magnitude of INT32_MIN, so that "-2147483648" keeps its value; the
  // positive side is lowered to INT32_MAX at the end.
  constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = std::min(value * 10 + (text[at] - u'0'), kLimit);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
}

}  // namespace nx::kit
