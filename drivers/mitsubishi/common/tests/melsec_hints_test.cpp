/*
 * Checks the address ranges offered as hints for a device, data type and series. Each test has
 * AddMelsecHints fill a model info, and the helpers copy its hints out as plain lines or as texts
 * alone, so whole lists compare in order. An empty list means that the series lacks the device or
 * the device does not take the type.
 */
#include "drivers/mitsubishi/common/melsec_hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::mitsubishi {
namespace {

struct Line {
  std::u16string text;
  bool readWrite;
};

std::vector<Line> HintsOf(int device, DATATYPE type, MelsecSeries series) {
  CModelInfo info;
  AddMelsecHints(device, type, series, info);
  std::vector<Line> lines;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    const CHint& hint = info.GetHint(i);
    lines.push_back({std::u16string(hint.GetText()), hint.IsReadWrite()});
  }
  return lines;
}

std::vector<std::u16string> TextsOf(int device, DATATYPE type, MelsecSeries series) {
  std::vector<std::u16string> texts;
  for (const Line& line : HintsOf(device, type, series)) texts.push_back(line.text);
  return texts;
}

using Texts = std::vector<std::u16string>;

// A range ends where the last value still fits: 8160 + 31 = M8191 for a DWord, and octal 360 is
// 240, so a Word ends at 255. The A series' special relays from M9000 form a second, read-only
// range.
TEST(MelsecHints, BitDevicesOfEachSeries) {
  EXPECT_EQ(TextsOf(kDevX, DATATYPE_BOOLEAN, MelsecSeries::Q), Texts{u"X0-X3FFF (Hex) Boolean"});
  EXPECT_EQ(TextsOf(kDevX, DATATYPE_WORD, MelsecSeries::FX3U), Texts{u"X0-X360 (Octal) Word"});
  // Lists of two texts stand in parentheses, since the macro would otherwise split them at the
  // comma.
  EXPECT_EQ(TextsOf(kDevM, DATATYPE_DWORD, MelsecSeries::A), (Texts{u"M0-M8160 DWord", u"M9000-M9224 DWord"}));
  EXPECT_EQ(TextsOf(kDevM, DATATYPE_SHORT, MelsecSeries::FX3U), (Texts{u"M0-M7664 Short", u"M8000-M8496 Short"}));
  EXPECT_TRUE(TextsOf(kDevM, DATATYPE_FLOAT, MelsecSeries::Q).empty());
  const std::vector<Line> special = HintsOf(kDevM, DATATYPE_BOOLEAN, MelsecSeries::A);
  ASSERT_EQ(special.size(), 2u);
  EXPECT_TRUE(special[0].readWrite);
  EXPECT_FALSE(special[1].readWrite);
}

// Text ranges shrink with length: 12286 + 2 / 2 and 12223 + 128 / 2 both give 12287. FX3U counters
// split at CN200, where the 32-bit ones begin.
TEST(MelsecHints, RegistersTextsAndCounters) {
  EXPECT_EQ(TextsOf(kDevD, DATATYPE_FLOAT, MelsecSeries::A), (Texts{u"D0-D8190 Float", u"D9000-D9254 Float"}));
  EXPECT_EQ(TextsOf(kDevD, DATATYPE_BOOLEAN, MelsecSeries::Q), Texts{u"D0.0-D12287.0...D0.15-D12287.15 Boolean"});
  EXPECT_EQ(TextsOf(kDevW, DATATYPE_LONG, MelsecSeries::Q),
            (Texts{u"W0-W3FFE (Hex) Long", u"W0.0-W3FFE.0...W0.31-W3FFE.31 (Hex) Long"}));
  EXPECT_EQ(TextsOf(kDevDSH, DATATYPE_STRING, MelsecSeries::Q),
            Texts{u"DSH0.2-DSH12286.2...DSH0.128-DSH12223.128 String"});
  EXPECT_EQ(TextsOf(kDevCN, DATATYPE_DWORD, MelsecSeries::FX3U), Texts{u"CN200-CN255 DWord"});
  EXPECT_EQ(TextsOf(kDevCN, DATATYPE_WORD, MelsecSeries::FX3U), Texts{u"CN0-CN199 Word"});
  EXPECT_TRUE(TextsOf(kDevSM, DATATYPE_BOOLEAN, MelsecSeries::A).empty());
}

}  // namespace
}  // namespace nx::mitsubishi
