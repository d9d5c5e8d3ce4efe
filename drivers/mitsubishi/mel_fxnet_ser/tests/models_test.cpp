// The FX Net models: names in any case, the station numbers, and the hints of a model's devices.
#include "drivers/mitsubishi/mel_fxnet_ser/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::mitsubishi {
namespace {

// A failed fill is only a non-fatal failure here, so the hints gathered so far are still returned
// and the later checks run too.
std::vector<std::u16string> HintsOf(int model) {
  CModelInfo info;
  EXPECT_TRUE(FillFxNetModelInfo(model, info));
  std::vector<std::u16string> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints.emplace_back(info.GetHint(i).GetText());
  return hints;
}

// Compares the whole hint, so range, "(Octal)" mark and type name must all match; a hint that
// merely contains the text does not count.
bool Has(const std::vector<std::u16string>& hints, std::u16string_view text) {
  for (const auto& hint : hints) {
    if (hint == text) return true;
  }
  return false;
}

TEST(FxNetModels, NamesAndStations) {
  EXPECT_EQ(FxNetModelIndex(u"fx open"), 4);
  EXPECT_EQ(FxNetModelIndex(u"FX3U"), 5);
  EXPECT_EQ(FxNetModelIndex(u"FX0"), -1) << "a programming-port model only";
  // Stations are decimal text from 0 to 15: both ends pass, while 16, a hex digit and empty text
  // fail.
  EXPECT_TRUE(IsValidFxNetStation(u"15"));
  EXPECT_TRUE(IsValidFxNetStation(u"0"));
  EXPECT_FALSE(IsValidFxNetStation(u"16"));
  EXPECT_FALSE(IsValidFxNetStation(u"A"));
  EXPECT_FALSE(IsValidFxNetStation(u""));
  CModelInfo info;
  EXPECT_FALSE(FillFxNetModelInfo(6, info));
  EXPECT_FALSE(FillFxNetModelInfo(-1, info));
  // Fatal on failure, because the lines below read what this call filled in.
  ASSERT_TRUE(FillFxNetModelInfo(0, info));
  EXPECT_EQ(info.GetMaxID(), 15);
  EXPECT_EQ(info.GetMaxDevices(), 16);
}

TEST(FxNetModels, Hints) {
  const auto fx0n = HintsOf(2);
  EXPECT_TRUE(Has(fx0n, u"X0-X177 (Octal) Boolean"));
  EXPECT_TRUE(Has(fx0n, u"CS235-CS254 Boolean"));
  EXPECT_TRUE(Has(fx0n, u"C235-C254 DWord"));
  EXPECT_TRUE(Has(fx0n, u"D8000-D8254 Float"));
  const auto open = HintsOf(4);
  EXPECT_TRUE(Has(open, u"C0-C999 Word"));
  // A 32-bit value takes two counters, so its last start is one lower than for Word: 998 uses 998
  // and 999.
  EXPECT_TRUE(Has(open, u"C0-C998 Long"));
  EXPECT_TRUE(Has(open, u"D0-D9998 Long"));
  for (const auto& hint : open) EXPECT_EQ(hint.find(u"8000-"), std::u16string::npos) << "no special ranges";
  const auto fx3u = HintsOf(5);
  EXPECT_TRUE(Has(fx3u, u"C0-C199 Short"));
  EXPECT_TRUE(Has(fx3u, u"M8000-M8511 Boolean"));
}

}  // namespace
}  // namespace nx::mitsubishi
