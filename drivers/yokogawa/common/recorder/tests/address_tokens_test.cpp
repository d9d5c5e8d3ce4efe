// The tokenizer in its four forms: the DX's (underscore, "BJ" and sub-suffix), the MW100's
// (sub-suffix only), the CX's (sub-suffix and last number, 64 characters) and the plain one of
// the DXP and serial drivers.
#include "drivers/yokogawa/common/recorder/address_tokens.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf.h"

namespace nx::yokogawa::recorder {
namespace {

// One row of the table: `text` is parsed under `forms`, and `tokens` is compared only where
// `valid` is true, so refused rows leave it empty. Fields a row doesn't name keep the defaults of
// AddressTokens, which checks that a part absent from the text stays unset.
struct Case {
  std::u16string_view text;
  TokenForms forms;
  bool valid;
  AddressTokens tokens;
};

constexpr TokenForms kDx{.underscoreJoin = true, .groupChannel = true, .subSuffix = true};
constexpr TokenForms kMw{.subSuffix = true};
constexpr TokenForms kPlain{};
// Only these forms take a closing number: "LP01.SP.8" gives lastNumber 8 here and is refused under
// kMw.
constexpr TokenForms kCx{.subSuffix = true, .lastNumber = true, .characters = 64};

std::string Narrow(std::u16string_view text) { return text::Utf16ToUtf8(text); }

TEST(AddressTokens, SplitsPrefixNumberSuffixAndTheDriversForms) {
  // The rows hold views, so this string must outlive the table. "Date" alone is accepted, so it is
  // the length that gets this one refused.
  const std::u16string seventy(70, u'A');
  // Positional rows run prefix, number, suffix, suffixNumber, subSuffix, group, lastNumber, with
  // -1 for a number that is absent. In "BJ3.7" the 3 before the dot is the group and the 7 after
  // it the number. A number too large for an int is held at 0x7FFFFFFF instead of being refused.
  const Case cases[] = {
      {u"CH01.PV", kPlain, true, {u"CH", 1, u"PV"}},
      {u"CH 0 1 . P V", kPlain, true, {u"CH", 1, u"PV"}},
      {u"ch1.alarm3", kPlain, true, {u"ch", 1, u"alarm", 3}},
      {u"CH01.scale_Hi", kPlain, true, {u"CH", 1, u"scale_Hi"}},
      {u"CH01.PV-7", kPlain, true, {u"CH", 1, u"PV"}},
      {u"CH01.AlarmType1.Num", kDx, true, {u"CH", 1, u"AlarmType", 1, u"Num"}},
      {u"CH01.AlarmType1.Num", kMw, true, {u"CH", 1, u"AlarmType", 1, u"Num"}},
      {u"CH01.AlarmType1.Num", kPlain, true, {u"CH", 1, u"AlarmType", 1}},
      {u"CH01.AlarmType1.Num.x", kDx, false, {}},
      {u"CH01.AlarmType1.1", kDx, false, {}},
      {u"Opmode_normal", kDx, true, {u"Opmode_normal"}},
      {u"Opmode_normal.PV", kDx, false, {}},
      {u"Opmode_normal", kMw, false, {}},
      {u"BJ3.7", kDx, true, {.prefix = u"BJ", .number = 7, .group = 3}},
      {u"bj3.7", kDx, true, {.prefix = u"bj", .number = 7, .group = 3}},
      {u"BJ3.7.1", kDx, false, {}},
      {u"BJ3.x", kDx, false, {}},
      {u"BJ.7", kDx, false, {}},
      {u"BJ3.7", kPlain, false, {}},
      {u"Date", kPlain, true, {u"Date"}},
      {u"CHA.High", kPlain, true, {u"CHA", -1, u"High"}},
      {u"1CH", kPlain, false, {}},
      {u"", kPlain, false, {}},
      {u"CH01.", kPlain, false, {}},
      {u"CH01.5", kPlain, false, {}},
      {u"CH01-", kPlain, false, {}},
      {u"CH99999999999", kPlain, true, {u"CH", 0x7FFFFFFF}},
      {seventy, kPlain, false, {}},
      {u"LP01.SP.8", kCx, true, {.prefix = u"LP", .number = 1, .suffix = u"SP", .lastNumber = 8}},
      {u"LP01.ASP1.2", kCx, true, {u"LP", 1, u"ASP", 1, u"", -1, 2}},
      {u"LP01.PID.P.8", kCx, true, {u"LP", 1, u"PID", -1, u"P", -1, 8}},
      {u"LP01.PID.P", kCx, true, {u"LP", 1, u"PID", -1, u"P"}},
      {u"LP01.PID.P.", kCx, false, {}},
      {u"LP01.PID.P.x", kCx, false, {}},
      {u"LP01.PID.Px", kCx, true, {u"LP", 1, u"PID", -1, u"Px"}},
      {u"LP01.PID.P-", kCx, false, {}},
      {u"LP01.SP.8.1", kCx, false, {}},
      {u"LP01.SP.8", kMw, false, {}},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so no token of an earlier row can satisfy a later one.
    AddressTokens tokens;
    EXPECT_EQ(ParseAddressTokens(c.text, c.forms, tokens), c.valid) << Narrow(c.text);
    if (!c.valid) continue;
    EXPECT_EQ(tokens.prefix, c.tokens.prefix) << Narrow(c.text);
    EXPECT_EQ(tokens.number, c.tokens.number) << Narrow(c.text);
    EXPECT_EQ(tokens.suffix, c.tokens.suffix) << Narrow(c.text);
    EXPECT_EQ(tokens.suffixNumber, c.tokens.suffixNumber) << Narrow(c.text);
    EXPECT_EQ(tokens.subSuffix, c.tokens.subSuffix) << Narrow(c.text);
    EXPECT_EQ(tokens.group, c.tokens.group) << Narrow(c.text);
    EXPECT_EQ(tokens.lastNumber, c.tokens.lastNumber) << Narrow(c.text);
  }
}

// The text is cut to 63 characters before it is read: what lay beyond is never seen.
TEST(AddressTokens, ReadsTheFirstSixtyThreeCharactersOnly) {
  AddressTokens tokens;
  // "CH01." and 58 letters make exactly 63 characters, so ".junk" falls wholly behind the cut.
  const std::u16string cut = u"CH01." + std::u16string(58, u'P') + u".junk";
  ASSERT_TRUE(ParseAddressTokens(cut, kDx, tokens));
  // A long suffix is shortened, not refused: ten of the 58 letters remain.
  EXPECT_EQ(tokens.suffix, std::u16string(10, u'P'));
  // 87 characters with the blanks, 7 without: cutting first would lose ".PV".
  const std::u16string blanks = u"CH01" + std::u16string(80, u' ') + u".PV";
  ASSERT_TRUE(ParseAddressTokens(blanks, kDx, tokens)) << "blanks go before the cut";
  EXPECT_EQ(tokens.suffix, u"PV");
  // The CX's forms read one character more.
  const std::u16string sixtyFour = u"LP01.SP." + std::u16string(55, u'0') + u"8";
  // The text is 64 characters long and its only nonzero last digit is the 64th, so a cut at 63
  // would give 0 instead of 8.
  ASSERT_TRUE(ParseAddressTokens(sixtyFour, kCx, tokens));
  EXPECT_EQ(tokens.lastNumber, 8);
}

}  // namespace
}  // namespace nx::yokogawa::recorder
