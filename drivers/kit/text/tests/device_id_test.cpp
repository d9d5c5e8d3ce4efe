/*
 * Checks the device-ID readers and formatters mostly with tables of texts, each run through a
 * fresh cursor or a direct call. Most cursor tests also check where the cursor stands afterwards:
 * behind what was read on success, at 0 after a refusal. That position matters because callers
 * read the next part, or try another form, from there. Paths and flagged addresses are compared
 * through their normal form, so those cases cover the formatters as well.
 */
#include "drivers/kit/text/device_id.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace nx::kit;

// Makes the UTF-16 texts printable in failure messages by narrowing each unit; that suits the
// ASCII texts used here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// `atEnd` counts only where an address is expected; a refused text is checked for position 0
// instead.
TEST(DeviceIdText, ReadsDottedAddressesByTheDriversRules) {
  struct Case {
    std::u16string_view text;
    Ipv4Rules rules;
    std::optional<std::uint32_t> address;
    bool atEnd;
  };
  // Blanks before a number but not after it, and an optional '>' right behind it. So "1 .2.3.4" is
  // refused, while " 1. 2. 3. 4 " is read with its last blank left over.
  const Ipv4Rules tight{.blanksBeforeParts = true, .blanksAfterParts = false, .closeAfterPart = u'>'};
  const Ipv4Rules anyDigits{.maxDigits = 0};
  // "192.168.0.1.7" reads as an address with ".7" left, since ReadIpv4 doesn't ask for the end of
  // the text. "0001.2.3.4" passes only without a digit limit, because leading zeros count.
  const Case cases[] = {
      {u"192.168.0.1", {}, 0xC0A80001, true},    {u" 192 . 168 . 0 . 1 ", {}, 0xC0A80001, true},
      {u"192.168.0.1.7", {}, 0xC0A80001, false}, {u"256.0.0.1", {}, std::nullopt, false},
      {u"1.2.3", {}, std::nullopt, false},       {u"1..2.3", {}, std::nullopt, false},
      {u"0001.2.3.4", {}, std::nullopt, false},  {u"0001.2.3.4", anyDigits, 0x01020304, true},
      {u"1 .2.3.4", tight, std::nullopt, false}, {u" 1. 2. 3. 4 ", tight, 0x01020304, false},
      {u"1>.2>.3>.4>", tight, 0x01020304, true}, {u"", {}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.text);
    EXPECT_EQ(ReadIpv4(cursor, c.rules), c.address) << Narrow(c.text);
    if (c.address) {
      EXPECT_EQ(cursor.AtEnd(), c.atEnd) << Narrow(c.text);
    } else {
      EXPECT_EQ(cursor.Position(), 0u) << Narrow(c.text);
    }
  }
}

// The numbers as written, so that a driver tells "a number above 255" from "not four numbers".
TEST(DeviceIdText, ReadsDottedNumbersWithoutBoundingThem) {
  using Numbers = std::array<std::uint32_t, 4>;
  // Tab and CR are blanks here, but only behind a number: "1. 2.3.4" is refused at the blank
  // before the 2.
  const Ipv4Rules whiteSpace{.blanksBeforeParts = false, .blanks = Blanks::AnyWhiteSpace};
  // Blanks inside the first three numbers, not inside the last: "0" ends the fourth at its blank.
  const Ipv4Rules inside{.blanksBetweenLeadingDigits = true};
  struct Case {
    std::u16string_view text;
    Ipv4Rules rules;
    std::optional<Numbers> numbers;
    std::size_t end;
  };
  const Case cases[] = {
      {u"1.2.3.999", {}, Numbers{1, 2, 3, 999}, 9},
      {u"1.2.3.1234", {}, std::nullopt, 0},
      {u"1\t.2 .3\r.4\n", whiteSpace, Numbers{1, 2, 3, 4}, 11},
      {u"1\t.2.3.4", {}, std::nullopt, 0},
      {u"1. 2.3.4", whiteSpace, std::nullopt, 0},
      {u"1.2.3.4.5", {}, Numbers{1, 2, 3, 4}, 7},
      {u"1 9 2.16 8.0.1 0", inside, Numbers{192, 168, 0, 1}, 15},
      {u"1 92 .1.1.1", inside, Numbers{192, 1, 1, 1}, 11},
      {u"1 2 3 4.1.1.1", inside, std::nullopt, 0},
      {u"1 2.3.4.5", {}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.text);
    EXPECT_EQ(ReadDottedNumbers(cursor, c.rules), c.numbers) << Narrow(c.text);
    // Checked for both outcomes: `end` is 0 in the refused cases, which proves the rewind.
    EXPECT_EQ(cursor.Position(), c.end) << Narrow(c.text);
  }
}

TEST(DeviceIdText, AnswersTheDottedCheckThreeWays) {
  struct Case {
    std::u16string_view text;
    bool hostAddressesOnly;
    Dotted verdict;
  };
  const Case cases[] = {
      {u"10.0.0.1", true, Dotted::Valid},  {u"plc-1", true, Dotted::NotDotted},
      {u"", true, Dotted::NotDotted},      {u"10.0.0.256", true, Dotted::Invalid},
      {u"10.0.0", true, Dotted::Invalid},  {u"10.0.0.1x", true, Dotted::Invalid},
      {u"0.0.0.0", true, Dotted::Invalid}, {u"255.255.255.255", true, Dotted::Invalid},
      {u"0.0.0.0", false, Dotted::Valid},  {u" 255.255.255.255 ", false, Dotted::Valid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDotted(c.text, {}, c.hostAddressesOnly).verdict, c.verdict) << Narrow(c.text);
  }
  EXPECT_EQ(CheckDotted(u"10.1.2.3", {}, true).address, 0x0A010203u);
  EXPECT_EQ(FormatIpv4(0x0A010203), u"10.1.2.3");
  EXPECT_EQ(FormatIpv4(0), u"0.0.0.0");
}

TEST(DeviceIdText, ReadsHostNamesAndUnits) {
  TextCursor host(u"<my host>.7");
  // The unit is read with the same cursor, which works only if the host reader stopped right
  // behind the '>'.
  EXPECT_EQ(ReadBracketedHost(host), u"myhost");
  EXPECT_EQ(ReadUnitSuffix(host), 7u);
  // Two names that are empty once blanks are dropped, one without a closing bracket and one
  // without an opening one.
  for (const std::u16string_view bad : {u"<>", u"< >", u"<open", u"name>"}) {
    TextCursor cursor(bad);
    EXPECT_FALSE(ReadBracketedHost(cursor)) << Narrow(bad);
    EXPECT_EQ(cursor.Position(), 0u) << Narrow(bad);
  }
  struct Case {
    std::u16string_view text;
    UnitRules rules;
    std::optional<std::uint32_t> unit;
  };
  // Only a text with nothing left gives the absent unit; a lone "." is refused. ".0012" breaks the
  // default limit of three digits, but is 12 when any count is allowed. In ".1 2" the blank ends
  // the number and the 2 is left over.
  const Case units[] = {
      {u"", {}, 0u},
      {u"  ", {.absent = 1}, 1u},
      {u" . 12 ", {}, 12u},
      {u".255", {}, 255u},
      {u".256", {}, std::nullopt},
      {u".0012", {}, std::nullopt},
      {u".", {}, std::nullopt},
      {u"x", {}, std::nullopt},
      {u".1 2", {}, std::nullopt},
      {u". 1", {.blanks = false}, std::nullopt},
      {u".0012", {.maxDigits = 0, .highest = 99}, 12u},
  };
  for (const Case& c : units) {
    TextCursor cursor(c.text);
    EXPECT_EQ(ReadUnitSuffix(cursor, c.rules), c.unit) << Narrow(c.text);
  }
}

// The whole text must be digits, so the blank in " 1" and the letter in "1a" refuse it. "0255"
// passes since no digit limit is set by default.
TEST(DeviceIdText, ReadsStationsInTheirRange) {
  EXPECT_EQ(ParseStation(u"1", 1, 255), 1u);
  EXPECT_EQ(ParseStation(u"0255", 1, 255), 255u);
  EXPECT_FALSE(ParseStation(u"256", 1, 255));
  EXPECT_FALSE(ParseStation(u"0", 1, 255));
  EXPECT_FALSE(ParseStation(u"", 1, 255));
  EXPECT_FALSE(ParseStation(u" 1", 1, 255));
  EXPECT_FALSE(ParseStation(u"1a", 1, 255));
  // Too large even for 64 bits: the value must be held above the range, not wrap round into it.
  EXPECT_FALSE(ParseStation(u"99999999999999999999", 1, 255));
  // A digit limit counts leading zeros too.
  EXPECT_EQ(ParseStation(u"007", 0, 255, 3), 7u);
  EXPECT_EQ(ParseStation(u"255", 0, 255, 3), 255u);
  EXPECT_FALSE(ParseStation(u"0007", 0, 255, 3));
  EXPECT_FALSE(ParseStation(u"", 0, 255, 3));
}

TEST(DeviceIdText, SplitsPeriodFieldsLeavingTheTextAfterTheLastPeriodForTheRest) {
  struct Case {
    std::u16string_view text;
    std::vector<std::u16string_view> fields;
    std::u16string_view rest;
  };
  // A field counts only when a '.' ends it, so "5" leaves all four fields empty and goes to the
  // rest. In "..x." the third field is "x", then nothing is left for the fourth or the rest. With
  // more than four periods the rest keeps its own: "5.6".
  const Case cases[] = {
      {u"5.0.0.0.7", {u"5", u"0", u"0", u"0"}, u"7"},
      {u"5.1", {u"5", u"", u"", u""}, u"1"},
      {u"5.", {u"5", u"", u"", u""}, u""},
      {u"5", {u"", u"", u"", u""}, u"5"},
      {u"..x.", {u"", u"", u"x", u""}, u""},
      {u"1.2.3.4.5.6", {u"1", u"2", u"3", u"4"}, u"5.6"},
      {u"", {u"", u"", u"", u""}, u""},
  };
  for (const Case& c : cases) {
    const PeriodFields split = SplitPeriodFields(c.text, 4);
    for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(split.fields[i], c.fields[i]) << i;
    EXPECT_EQ(split.rest, c.rest);
  }
}

TEST(DeviceIdText, ReadsTheLeadingIntegerAsAtoiDoes) {
  // "- 1" gives 0 because the blank after the sign ends the number. -2147483648 is reached
  // exactly, and values beyond either end are held there.
  const std::pair<std::u16string_view, std::int32_t> cases[] = {
      {u"17", 17},
      {u" \t-3x", -3},
      {u"+9", 9},
      {u"abc", 0},
      {u"", 0},
      {u"12 34", 12},
      {u"- 1", 0},
      {u"99999999999", INT32_MAX},
      {u"-2147483648", INT32_MIN},
      {u"-99999999999", INT32_MIN},
      {u"0255", 255},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInteger(text), value) << Narrow(text);
}

TEST(DeviceIdText, ReadsBracketedRoutePaths) {
  struct Case {
    std::u16string_view text;
    std::optional<std::u16string_view> normal;  // nothing: refused
    std::u16string_view rest;                   // what stays unread
  };
  const Case cases[] = {
      {u"[4,2,10.1.1.2,1],0", u"[4,2,10.1.1.2,1]", u",0"},
      {u"[ 4 , 2 , 010.1.1.2 , 00001 ]", u"[4,2,10.1.1.2,1]", u""},
      {u"[255,65535]", u"[255,65535]", u""},
      {u"[256,1]", std::nullopt, u"[256,1]"},
      {u"[1,65536]", std::nullopt, u"[1,65536]"},
      {u"[1,123456]", std::nullopt, u"[1,123456]"},
      {u"[0.0.0.0,1]", std::nullopt, u"[0.0.0.0,1]"},
      {u"[1.2.3,1]", std::nullopt, u"[1.2.3,1]"},
      {u"[4,2,3]", std::nullopt, u"[4,2,3]"},
      {u"[4]", std::nullopt, u"[4]"},
      {u"[]", std::nullopt, u"[]"},
      {u"[4,2", std::nullopt, u"[4,2"},
      {u"4,2]", std::nullopt, u"4,2]"},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.text);
    const auto hops = ReadRoutePath(cursor);
    // An assertion that stops the test, since the next step reads `normal` whenever there are
    // hops.
    ASSERT_EQ(hops.has_value(), c.normal.has_value()) << Narrow(c.text);
    if (hops) {
      EXPECT_EQ(FormatRoutePath(*hops), *c.normal) << Narrow(c.text);
    }
    EXPECT_EQ(cursor.Rest(), c.rest) << Narrow(c.text);
  }
  // The normal form can't show how a hop is stored, so the fields are checked directly here: a
  // number stays a number, an address is packed with its first octet highest.
  TextCursor cursor(u"[4,2,10.1.1.2,1]");
  const auto hops = ReadRoutePath(cursor);
  ASSERT_TRUE(hops && hops->size() == 2);
  EXPECT_FALSE((*hops)[0].linkIsAddress);
  EXPECT_EQ((*hops)[0].link, 4u);
  EXPECT_TRUE((*hops)[1].linkIsAddress);
  EXPECT_EQ((*hops)[1].link, 0x0A010102u);
  EXPECT_EQ((*hops)[1].port, 1u);
}

TEST(DeviceIdText, ReadsAnAddressWithAFlagLetterBeforeIt) {
  struct Case {
    std::u16string_view text;
    std::optional<std::u16string_view> normal;
    bool flagged;
  };
  const Case cases[] = {
      {u"A192.168.0.1", u"A192.168.0.1", true},
      {u" a10. 0. 0.7", u"A10.0.0.7", true},
      {u"10.0.0.7", u"10.0.0.7", false},
      {u"B10.0.0.7", std::nullopt, false},
      {u"A", std::nullopt, false},
      {u"AA10.0.0.7", std::nullopt, false},
      {u"A256.0.0.1", std::nullopt, false},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.text);
    // The letter is given in lower case, yet matches 'A' and 'a' alike and is written as 'A'.
    const auto id = ReadFlaggedIpv4(cursor, u'a');
    ASSERT_EQ(id.has_value(), c.normal.has_value()) << Narrow(c.text);
    if (!id) {
      EXPECT_EQ(cursor.Position(), 0u) << Narrow(c.text);
      continue;
    }
    EXPECT_EQ(id->flagged, c.flagged) << Narrow(c.text);
    EXPECT_EQ(FormatFlaggedIpv4(*id, u'a'), *c.normal) << Narrow(c.text);
  }
}

}  // namespace
