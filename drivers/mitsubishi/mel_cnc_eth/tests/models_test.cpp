/*
 * Checks the model table through its public functions: device ID parsing, model lookup by name,
 * and the address hints a model offers. The ID cases compare the parsed address after it is
 * formatted again, so they fix the canonical spelling as well as acceptance. The hint test gathers
 * the texts of model 0 once and then looks for wanted, unwanted and V entries in that list.
 */
#include "drivers/mitsubishi/mel_cnc_eth/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "platform/text/utf.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

TEST(CncModels, DeviceIds) {
  struct Case {
    const char16_t* id;
    const char16_t* canonical;  // nullptr: refused
  } cases[] = {
      {u"10. 0. 0. 1", u"10.0.0.1"}, {u" 192.168.1.10  ", u"192.168.1.10"},
      {u"192.168.1.300", nullptr},   {u"0.0.0.0", nullptr},
      {u"255.255.255.255", nullptr}, {u"10 .0.0.1", nullptr},
      {u"10.0.0", nullptr},          {u"10.0.0.1:5", nullptr},
      {u"1000.0.0.1", nullptr},      {u"cnc", nullptr},
  };
  // Blanks before a number are dropped, as in "10. 0. 0. 1", but a blank between a number and its
  // dot is refused, as in "10 .0.0.1".
  for (const Case& c : cases) {
    const auto address = CheckDeviceId(c.id);
    ASSERT_EQ(address.has_value(), c.canonical != nullptr);
    if (address) {
      EXPECT_EQ(kit::FormatIpv4(*address), c.canonical);
    }
  }
}

TEST(CncModels, OneModel) {
  // The name matches whatever its case, and an unknown name gives -1 rather than a fallback model.
  EXPECT_EQ(ModelIndexOf(u"c64"), 0);
  EXPECT_EQ(ModelIndexOf(u"C65"), -1);
  CModelInfo info;
  ASSERT_TRUE(FillModelInfo(0, info));
  EXPECT_FALSE(FillModelInfo(1, info));
}

TEST(CncModels, HintsOfTheCncDevicesWithTheirArrayFormsAndNoneForV) {
  CModelInfo info;
  ASSERT_TRUE(FillModelInfo(0, info));
  std::vector<std::u16string> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    EXPECT_TRUE(info.GetHint(i).IsReadWrite());
    hints.emplace_back(info.GetHint(i).GetText());
  }
  const auto has = [&](const char16_t* text) { return std::ranges::find(hints, text) != hints.end(); };
  // A wide type on a bit device must end early enough to fit: a Short covers 16 points, so X stops
  // at XAF0, 15 below XAFF, and a Long on M stops at 8191 - 31 = 8160.
  for (const char16_t* want :
       {u"X0-XAFF (Hex) Boolean", u"X0-XAF0 (Hex) Short", u"X0-XAF0 [r][c] (Hex) Short", u"B0-B1FE0 (Hex) DWord",
        u"M0-M8191 Boolean", u"M0-M8160 [r][c] Long", u"SW0-SW1FE (Hex) Float",
        u"SW0.0-SW1FF.0...SW0.15-SW1FF.15 (Hex) Boolean", u"D0-D8190 [r][c] Long",
        u"D0.0-D8190.0...D0.31-D8190.31 DWord", u"Z0-Z13 Short", u"TN0-TN255 [r][c] Word",
        u"DSH0.2-DSH8190.2...DSH0.128-DSH8127.128 String", u"WSL0.2-WSL1FFE.2...WSL0.128-WSL1FBF.128 String"}) {
    EXPECT_TRUE(has(want)) << text::Utf16ToUtf8(want);
  }
  for (const char16_t* unwanted : {u"M0-M8191 [r][c] Boolean", u"CN0-CN127 Long", u"M0-M8176 BCD"}) {
    EXPECT_FALSE(has(unwanted));
  }
  EXPECT_EQ(std::ranges::count_if(hints, [](const std::u16string& h) { return h.starts_with(u"V"); }), 0);
}

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth
