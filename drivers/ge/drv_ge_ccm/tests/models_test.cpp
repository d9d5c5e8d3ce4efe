// The CCM models' information: every hint's range ends are addresses of its data type on its
// model, and "Series Six" adds its word-addressed range and the group forms.
#include "drivers/ge/drv_ge_ccm/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/ge/drv_ge_ccm/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ge::ccm {
namespace {

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

std::vector<std::u16string> HintsOf(const CModelInfo& info) {
  std::vector<std::u16string> texts;
  for (UINT i = 0; i < info.GetNumHints(); ++i) texts.emplace_back(info.GetHint(i).GetText());
  return texts;
}

TEST(CcmModelInfo, EveryHintsRangeEndsCheckAsItsDataType) {
  for (int model = 0; model < static_cast<int>(CcmModels().size()); ++model) {
    CModelInfo info;
    ASSERT_TRUE(FillCcmModelInfo(model, info));
    ASSERT_GT(info.GetNumHints(), 0u);
    for (UINT i = 0; i < info.GetNumHints(); ++i) {
      const CHint& hint = info.GetHint(i);
      const std::u16string text = hint.GetText();
      EXPECT_TRUE(hint.IsReadWrite()) << Narrow(text);
      const std::size_t dash = text.find(u" - ");
      const std::size_t space = text.find(u' ', dash + 3);
      ASSERT_NE(dash, std::u16string::npos) << Narrow(text);
      ASSERT_NE(space, std::u16string::npos) << Narrow(text);
      if (text.find(u"[r][c]") != std::u16string::npos) continue;
      for (const std::u16string& end : {text.substr(0, dash), text.substr(dash + 3, space - dash - 3)}) {
        int type = hint.GetDataType();
        int access = -1;
        CcmAddress parsed;
        EXPECT_EQ(CheckCcmAddress(end, model, type, access, parsed), kAddressValid)
            << Narrow(end) << " of " << Narrow(text) << " on " << Narrow(CcmModels()[model].name);
      }
    }
  }
}

TEST(CcmModelInfo, HintsFollowTheModelsLimits) {
  const auto hintsOf = [](int model) {
    CModelInfo info;
    FillCcmModelInfo(model, info);
    return HintsOf(info);
  };
  const auto has = [](const std::vector<std::u16string>& hints, std::u16string_view text) {
    return std::find(hints.begin(), hints.end(), text) != hints.end();
  };
  const std::vector<std::u16string> m341 = hintsOf(3);
  EXPECT_EQ(m341.front(), u"R1 - R9999 Short");
  for (const std::u16string_view wanted : {u"R1 - R9998 Float", u"R1 - R9998 [r][c] Long", u"R1 - R9999 BCD",
                                           u"I1 - I512 Boolean", u"I1 - I505 Byte", u"Q1 - Q497 [r][c] Word"}) {
    EXPECT_TRUE(has(m341, wanted)) << Narrow(wanted);
  }
  for (const std::u16string& hint : m341) {
    EXPECT_EQ(hint.find(u"[r][c] BCD"), std::u16string::npos);
    EXPECT_EQ(hint.find(u'+'), std::u16string::npos) << "group forms only on Series Six";
  }

  const std::vector<std::u16string> six = hintsOf(kCcmSeriesSix);
  for (const std::u16string_view wanted :
       {u"I1 - I1024 Boolean", u"Q1 - Q1009 Word", u"I1025 - I12288 Boolean", u"Q1025 - Q12273 [r][c] Word",
        u"I0+1 - IF+1024 Boolean", u"I0-1 - IF-1024 Boolean", u"Q0+1 - QF+1024 Boolean", u"Q0-1 - QF-1024 Boolean"}) {
    EXPECT_TRUE(has(six, wanted)) << Narrow(wanted);
  }
  EXPECT_FALSE(has(six, u"I1025 - I12281 Byte")) << "no Byte in the word-addressed range";
  EXPECT_EQ(six.back(), u"Q0-1 - QF-1024 Boolean");
}

}  // namespace
}  // namespace nx::ge::ccm
