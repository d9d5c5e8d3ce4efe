// The five models: their names in any case, their records, and hints that differ by model (the
// octal inputs, the high-speed counters of FX0 and FX0N, the texts of FX0, the file registers
// of FX3U), read-only where the device is.
#include "drivers/mitsubishi/mel_fx_ser/models.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/contract/model_info.h"

namespace nx::mitsubishi::fx_ser {
namespace {

// Every hint's text and whether it is writable.
std::map<std::u16string, bool> HintsOf(int model) {
  CModelInfo info;
  EXPECT_TRUE(FillFxModelInfo(model, info));
  std::map<std::u16string, bool> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints[info.GetHint(i).GetText()] = info.GetHint(i).IsReadWrite();
  return hints;
}

TEST(FxModelsTest, NamesAndRecords) {
  EXPECT_EQ(FxModelIndex(u"fx0n"), 2);
  EXPECT_EQ(FxModelIndex(u"FX3U"), 4);
  EXPECT_EQ(FxModelIndex(u"FX5U"), -1);
  EXPECT_FALSE(FxControllerOf(-1));
  EXPECT_TRUE(UsesExtendedCommands(*FxControllerOf(3)));
  EXPECT_FALSE(UsesExtendedCommands(*FxControllerOf(2)));
  CModelInfo info;
  ASSERT_TRUE(FillFxModelInfo(0, info));
  EXPECT_EQ(std::u16string(info.GetName()), u"FX");
  EXPECT_EQ(info.GetMinID(), 1);
  EXPECT_EQ(info.GetMaxID(), 1);
  EXPECT_EQ(info.GetMaxDevices(), 100);
  EXPECT_FALSE(FillFxModelInfo(5, info));
}

TEST(FxModelsTest, HintsByModel) {
  struct Case {
    int model;
    const char16_t* hint;
    bool present;
    bool writable;
  };
  const Case cases[] = {
      {1, u"X0-X17 (Octal) Boolean", true, false},
      {1, u"CS235-CS254 Boolean", true, false},
      {1, u"CR235-CR254 Boolean", true, true},
      {1, u"C235-C254 DWord", true, true},
      {1, u"DSL0.2-DSL30.2...DSL0.62-DSL0.62 String", true, true},
      {1, u"D8000-D8069 Short", true, true},
      {1, u"D8000-D8068 Float", true, true},
      {3, u"C0-C199 Word", true, true},
      {3, u"C200-C255 Long", true, true},
      {3, u"CS235-CS254 Boolean", false, false},
      {3, u"DSH0.2-DSH7998.2...DSH0.64-DSH7967.64 String", true, true},
      {3, u"M8000-M8255 Boolean", true, true},
      {3, u"TS0-TS255 Boolean", true, false},
      {3, u"R0-R32767 Word", false, false},
      {4, u"R0-R32767 Word", true, true},
      {4, u"R0-R32766 DWord", true, true},
      {4, u"RSL0.2-RSL32766.2...RSL0.64-RSL32735.64 String", true, true},
      {4, u"M8000-M8511 Boolean", true, true},
  };
  for (const Case& c : cases) {
    const auto hints = HintsOf(c.model);
    const auto found = hints.find(c.hint);
    EXPECT_EQ(found != hints.end(), c.present)
        << std::string(c.hint, c.hint + std::char_traits<char16_t>::length(c.hint));
    if (found != hints.end()) {
      EXPECT_EQ(found->second, c.writable);
    }
  }
}

}  // namespace
}  // namespace nx::mitsubishi::fx_ser
