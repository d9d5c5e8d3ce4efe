/*
 * Checks the texts that the hint builders put into a CModelInfo: address ranges cut to a model's
 * limits, the symbolic name forms and the system variable tags. The tests fill an empty
 * CModelInfo, and HintsOf copies its hints into strings, which are compared by index where the
 * order counts and searched for elsewhere. The access flag is not part of that copy, so it is read
 * from the CModelInfo itself.
 */
#include "drivers/ge/common/addressing/hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::ge {
namespace {

std::vector<std::u16string> HintsOf(const CModelInfo& info) {
  std::vector<std::u16string> texts;
  for (UINT i = 0; i < info.GetNumHints(); ++i) texts.emplace_back(info.GetHint(i).GetText());
  return texts;
}

TEST(GeHints, RangesFollowTheModelsLimitsAndTheTypesSize) {
  CModelInfo info;
  AddGeAddressHints(info, GeEthernetModels()[0]);  // "9030 - 311"
  const std::vector<std::u16string> hints = HintsOf(info);
  ASSERT_GE(hints.size(), 5u);
  EXPECT_EQ(hints[0], u"I1-I512 Boolean");
  // A range ends at the last start whose value still fits. A Byte takes 8 points, so with 512
  // points it can start no later than 505 (505 to 512); a Long takes two registers and ends at
  // R511, and a 16-point Short from SC17 ends at SC32.
  EXPECT_EQ(hints[1], u"I1-I505 Byte");
  EXPECT_EQ(hints[2], u"I1-I505 [r][c] Byte");
  for (const std::u16string wanted : {u"R1.0-R512.0...R1.15-R512.15 Boolean", u"R1-R512 Word", u"R1-R511 Long",
                                      u"R1-R511 [r][c] Float", u"R1-R512 BCD", u"SC1-SC17 Short", u"AQ1-AQ32 Word"}) {
    EXPECT_NE(std::find(hints.begin(), hints.end(), wanted), hints.end()) << std::string(wanted.begin(), wanted.end());
  }
  // No BCD arrays, no string forms, no memory the model lacks.
  for (const std::u16string& hint : hints) {
    EXPECT_EQ(hint.find(u"[r][c] BCD"), std::u16string::npos);
    EXPECT_NE(hint.substr(0, 1), u"P");
    EXPECT_NE(hint.substr(0, 1), u"L");
  }
  // S, SA, SB and SC are read only.
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    // The first letter is enough to tell the S memories from the rest, so SA, SB and SC need no
    // test of their own.
    const std::u16string text = info.GetHint(i).GetText();
    EXPECT_EQ(info.GetHint(i).IsReadWrite(), text[0] != u'S') << std::string(text.begin(), text.end());
  }
}

TEST(GeHints, ProgramBlocksSymbolsAndSystemVariables) {
  CModelInfo info;
  AddGeAddressHints(info, GeEthernetModels()[6]);  // "9070 - 731"
  const std::vector<std::u16string> hints = HintsOf(info);
  EXPECT_NE(std::find(hints.begin(), hints.end(), u"L1<subprgm>-L16384<subprgm> Word"), hints.end());
  EXPECT_NE(std::find(hints.begin(), hints.end(),
                      u"L1<subprgm>.0-L16384<subprgm>.0...L1<subprgm>.15-L16384<subprgm>.15 Boolean"),
            hints.end());

  CModelInfo symbols;
  AddGeSymbolicHints(symbols);
  const std::vector<std::u16string> symbolic = HintsOf(symbols);
  // Nine types have a plain form and the last seven, from Char on, an array form too. Index 3 is
  // already the Char array, so an array form is listed beside its plain form and not after the
  // nine.
  ASSERT_EQ(symbolic.size(), 9u + 7u);  // String to Float, arrays from Char
  EXPECT_EQ(symbolic[0], u"!<Symbolic Variable Name> String");
  EXPECT_EQ(symbolic[3], u"!<Symbolic Variable Name> [r][c] Char");

  CModelInfo tags;
  AddGeSystemVariableTags(tags);
  ASSERT_EQ(tags.GetNumTags(), 27u);
  EXPECT_EQ(std::u16string(tags.GetTag(0).GetText()), u"_PROGNUM");
  EXPECT_EQ(tags.GetTag(0).GetDataType(), DATATYPE_CHAR);
}

}  // namespace
}  // namespace nx::ge
