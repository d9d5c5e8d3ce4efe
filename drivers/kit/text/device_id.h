// Reading device IDs: dotted IPv4 addresses (also with a one-letter flag before them), host
// names in angle brackets, routing paths in square brackets, a unit or station number after
// '.', and plain station numbers in a range. Each driver puts these together in
// the forms it accepts and chooses the rules (blanks, digits, which addresses it refuses); the
// canonical rewrite of a valid ID is the driver's normal form built from the parts read here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/kit/text/text_cursor.h"

namespace nx::kit {

struct Ipv4Rules {
  bool blanksBeforeParts = true;  // blanks before each of the four numbers
  bool blanksAfterParts = true;   // blanks after each number (before the '.' or the end)
  char16_t closeAfterPart = 0;    // a character that may follow each number once (such as '>')
  std::size_t maxDigits = 3;      // digits of each number; 0: any count (leading zeros)
  Blanks blanks = Blanks::Space;  // what counts as a blank
  // Blanks between the digits of the first three numbers (each ended by its '.') are passed
  // over ("1 92.168.0.1" is 192.168.0.1); the digits still count against maxDigits. The last
  // number ends at its first blank.
  bool blanksBetweenLeadingDigits = false;
};

// Four numbers separated by '.', each as written (capped at UINT32_MAX), so that a driver can
// tell a number above 255 from text that is not four numbers at all. Nothing, and the cursor
// where it was, for any other text.
std::optional<std::array<std::uint32_t, 4>> ReadDottedNumbers(TextCursor& cursor, const Ipv4Rules& rules = {});

// Four numbers of at most 255 separated by '.'; the address in host byte order. Nothing, and
// the cursor where it was, for any other text.
std::optional<std::uint32_t> ReadIpv4(TextCursor& cursor, const Ipv4Rules& rules = {});

// The addresses no device can have: 0.0.0.0 and 255.255.255.255.
inline bool IsHostAddress(std::uint32_t address) { return address != 0 && address != 0xFFFFFFFFu; }

// The three answers to "is this text a dotted IPv4 address?": not dotted at all (it does not
// start with a digit: a host name, say), dotted but invalid (a number above 255, a part
// missing, refused 0.0.0.0 or 255.255.255.255), or a valid address.
enum class Dotted : std::uint8_t { NotDotted, Invalid, Valid };
struct DottedCheck {
  Dotted verdict = Dotted::NotDotted;
  std::uint32_t address = 0;  // when Valid
};
// The whole text as an address (blanks around it allowed by the rules), refusing 0.0.0.0 and
// 255.255.255.255 when `hostAddressesOnly`.
DottedCheck CheckDotted(std::u16string_view text, const Ipv4Rules& rules, bool hostAddressesOnly);

// "a.b.c.d".
std::u16string FormatIpv4(std::uint32_t address);

// At an opening '<': the name up to the next '>' with blanks dropped, the cursor after the
// '>'. Nothing when there is no '<' here, no '>' after it, or the name is empty.
std::optional<std::u16string> ReadBracketedHost(TextCursor& cursor);

// A routing path in brackets: "[" link "," port { "," link "," port } "]". A link is a number
// of one to three digits (at most 255) or an IPv4 address (not 0.0.0.0); a port is one to five
// digits (at most 65535). Blanks may stand between the tokens.
struct RouteHop {
  std::uint32_t link = 0;  // the number, or the address in host byte order
  bool linkIsAddress = false;
  std::uint32_t port = 0;
};
// At an opening '[': the hops, the cursor after the ']'. Nothing, and the cursor where it was,
// for a path that breaks these rules (empty, a link without its port, a number too large).
std::optional<std::vector<RouteHop>> ReadRoutePath(TextCursor& cursor);

// "[link,port,...]" in decimal, the normal form of a path.
std::u16string FormatRoutePath(std::span<const RouteHop> hops);

// An IPv4 address that may carry a one-letter flag before it ("A192.168.0.1": the letter in
// either case, blanks before it and before the first number allowed).
struct FlaggedIpv4 {
  bool flagged = false;
  std::uint32_t address = 0;
};
// Nothing, and the cursor where it was, when no address follows the optional letter.
std::optional<FlaggedIpv4> ReadFlaggedIpv4(TextCursor& cursor, char16_t letter, const Ipv4Rules& rules = {});

// "Aa.b.c.d" with the letter in upper case when flagged, else "a.b.c.d".
std::u16string FormatFlaggedIpv4(const FlaggedIpv4& id, char16_t letter);

struct UnitRules {
  bool blanks = true;           // blanks before the '.', after it and at the end
  std::size_t maxDigits = 3;    // 0: any count
  std::uint32_t highest = 255;  // a larger unit is refused
  std::uint32_t absent = 0;     // the unit when the text ends without one
};
// The rest of the text: nothing more (the absent unit), or "." and a unit number. Nothing when
// anything else follows or the unit is too large.
std::optional<std::uint32_t> ReadUnitSuffix(TextCursor& cursor, const UnitRules& rules = {});

// A station number that is the whole text: decimal digits only, `lowest` to `highest`, and at
// most `maxDigits` digits, leading zeros included (0: any count).
std::optional<std::uint32_t> ParseStation(std::u16string_view text, std::uint32_t lowest, std::uint32_t highest,
                                          std::size_t maxDigits = 0);

// Period-separated fields that are read leniently (routing paths): `count` fields, each the
// text up to the next '.', after which reading goes on behind it, and the rest of the text
// after them. Once no '.' is left, the remaining fields are empty and the text stays unread
// for the rest: "5.1" as two fields and a rest gives "5", "" and "1".
struct PeriodFields {
  std::array<std::u16string_view, 8> fields{};  // the first `count`
  std::u16string_view rest;
};
PeriodFields SplitPeriodFields(std::u16string_view text, std::size_t count);

// The leading integer of `text` read as C's atoi reads it: blanks (' ', '\t' to '\r'), a sign,
// decimal digits; whatever follows is ignored and text without digits gives 0. A value beyond
// 32 bits is held at INT32_MIN or INT32_MAX.
std::int32_t LeadingInteger(std::u16string_view text);

}  // namespace nx::kit
