// Both address grammars over a table of texts: what each reads, refuses as a syntax error or
// as out of range, and the normal form of what it read.
#include "drivers/protocols/westronics/address_grammar.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::westronics {
namespace {

constexpr auto kOk = ParseOutcome::Ok;
constexpr auto kSyntax = ParseOutcome::Syntax;
constexpr auto kRange = ParseOutcome::OutOfRange;

struct Case {
  const char16_t* text;
  ParseOutcome outcome;
  const char16_t* normal;  // of an Ok read
};

void Check(ParsedAddress (*parse)(std::u16string_view), const Case& c) {
  const ParsedAddress parsed = parse(c.text);
  // Each char16_t is narrowed to a char, enough for the ASCII texts in the tables, so that a
  // failure message can name the row.
  const std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  EXPECT_EQ(parsed.outcome, c.outcome) << shown;
  // The normal form is compared only when Ok was both expected and read. Refused rows carry a null
  // `normal`, which must not reach the string comparison.
  if (c.outcome == kOk && parsed.outcome == kOk) {
    EXPECT_EQ(FormatAddress(parsed.parts), c.normal) << shown;
  }
}

// The edges are those of a 16-bit register and of an area: bit 15 is read and 16 refused, 465536
// is area 4's last register and 465537 is out of range. With H or L after it, the number past the
// dot is a string length and must be even, so 10H reads and 11H does not.
TEST(WestronicsAddressGrammarTest, SerialTextsReadAsTheLineDriverTakesThem) {
  const Case cases[] = {
      {u"400001", kOk, u"400001"},          {u" h4000a ", kOk, u"H40000A"},
      {u"4h0000a", kOk, u"H40000A"},        {u"400001 . 3", kSyntax, nullptr},  // no blank after the dot
      {u"400001 .3", kOk, u"400001.3"},     {u"400001.15", kOk, u"400001.15"},
      {u"400001.16", kSyntax, nullptr},     {u"400001.10H", kOk, u"400001.10H"},
      {u"400001.10l", kOk, u"400001.10L"},  {u"400001.11H", kSyntax, nullptr},  // odd length
      {u"400001.242H", kSyntax, nullptr},   {u"400001.H", kSyntax, nullptr},
      {u"400001.256", kSyntax, nullptr},    {u"400001 [ 2 ] [ 3 ] ", kOk, u"400001 [2][3]"},
      {u"400001[6]", kOk, u"400001 [6]"},   {u"400001[0]", kOk, u"400001"},  // an empty array is none
      {u"400001[65537]", kSyntax, nullptr}, {u"400001[2", kSyntax, nullptr},
      {u"465536", kOk, u"465536"},          {u"465537", kRange, nullptr},
      {u"4999999999999", kRange, nullptr},  {u"H4FFFFF", kRange, nullptr},
      {u"200001", kSyntax, nullptr},        {u"4", kSyntax, nullptr},
      {u"400001x", kSyntax, nullptr},       {u"100001", kOk, u"100001"},
  };
  for (const Case& c : cases) Check(ParseSerialAddress, c);
}

// Several texts end differently here than in the serial grammar: bit 16 and an array of [0] are
// out of range, and text after the array is ignored. An array must also fit the area: 465536 [1]
// ends on the last register, while [2] would run one past it.
TEST(WestronicsAddressGrammarTest, EthernetTextsReadAsTheNetworkDriverTakesThem) {
  const Case cases[] = {
      {u"400001", kOk, u"400001"},
      {u"H4000A", kOk, u"H40000A"},
      {u"  400 001", kOk, u"400001"},
      {u"h4000A", kSyntax, nullptr},  // only an upper-case H
      {u"400001.15", kOk, u"400001.15"},
      {u"400001.16", kRange, nullptr},
      {u"H40001.F", kOk, u"H400001.F"},
      {u"400001 [2][3]trailing", kOk, u"400001 [2][3]"},
      {u"400001 [ 6 ]", kOk, u"400001 [6]"},
      {u"400001 [2", kSyntax, nullptr},
      {u"400001 [0]", kRange, nullptr},
      {u"400001.3 [2]", kRange, nullptr},
      {u"465536 [1]", kOk, u"465536 [1]"},
      {u"465536 [2]", kRange, nullptr},
      {u"400000", kRange, nullptr},
      {u"465537", kRange, nullptr},
      {u"4999999999999999999999", kRange, nullptr},
      {u"400001.10H", kSyntax, nullptr},  // no strings here
      {u"500001", kSyntax, nullptr},
  };
  // EXPECT checks do not stop the test, so one run reports every failing row.
  for (const Case& c : cases) Check(ParseEthernetAddress, c);
}

}  // namespace
}  // namespace nx::westronics
