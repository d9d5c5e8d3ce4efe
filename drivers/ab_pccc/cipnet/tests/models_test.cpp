// The model table, its families and the address help of each model.
#include "drivers/ab_pccc/cipnet/settings/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/address_hints.h"

namespace nx::cipnet {
namespace {

TEST(CipnetModels, IndexesAndOldNames) {
  EXPECT_EQ(ModelIndex(u"controllogix 5500"), kControlLogix);
  EXPECT_EQ(ModelIndex(u"MICROLOGIX 1400"), kMicroLogix1400);
  EXPECT_EQ(ModelIndex(u"ControlLogix 5550"), -1);
  EXPECT_EQ(ModelIndex(u""), -1);
  EXPECT_EQ(NewModelName(u"CONTROLLOGIX 5550"), u"ControlLogix 5500");
  EXPECT_EQ(NewModelName(u"MicroLogix 1400"), u"MicroLogix 1400");
  EXPECT_EQ(ModelName(16), u"");
}

TEST(CipnetModels, FamiliesPartitionTheModels) {
  int logix = 0;
  for (int m = 0; m < kModelCount; ++m) {
    EXPECT_NE(IsLogixModel(m), IsPcccModel(m)) << m;
    logix += IsLogixModel(m) ? 1 : 0;
    if (IsPcccModel(m)) {
      EXPECT_NE(IsPlc5Model(m), IsSlcModel(m)) << m;
    }
  }
  EXPECT_EQ(logix, 7);
  EXPECT_FALSE(IsLogixModel(-1) || IsPcccModel(-1) || IsPcccModel(16));
  EXPECT_TRUE(IsSlcModularModel(kDhPlusSlc504) && IsSlcModularModel(kEniSlcModular));
  EXPECT_TRUE(IsMicroLogixModel(kEniMicroLogix) && !IsMicroLogixEipModel(kEniMicroLogix));
  EXPECT_TRUE(IsGatewayModel(kControlNetPlc5C) && !IsDhPlusGatewayModel(kControlNetPlc5C));
  EXPECT_TRUE(IsEniPcccModel(kEniPlc5) && IsPlc5Model(kEniPlc5));
  EXPECT_TRUE(IsLogixModelName(u"eni: flexlogix 5400") && IsSlcModularModelName(u"ENI: SLC 500 Modular I/O"));
}

bool HasHint(const std::vector<AddressHint>& hints, std::u16string_view text, bool readWrite = true) {
  return std::any_of(hints.begin(), hints.end(),
                     [&](const AddressHint& h) { return h.text == text && h.readWrite == readWrite; });
}

TEST(CipnetModels, HintCountsByModel) {
  const std::pair<int, std::size_t> counts[] = {
      {kControlLogix, 170},
      {kEniFlexLogix, 170},
      {kDhPlusPlc5, 169},
      {kEniPlc5, 169},
      {kDhPlusSlc504, 89},
      {kEniSlcModular, 89},
      {kEniSlcFixed, 81},
      {kEniMicroLogix, 255},
      {kMicroLogix1400, 255},
      {kMicroLogix1100, 250},
      {-1, 0},
  };
  for (const auto& [model, count] : counts) EXPECT_EQ(ModelHints(model).size(), count) << model;
}

TEST(CipnetModels, HintTexts) {
  const auto logix = ModelHints(kControlLogix);
  EXPECT_EQ(logix.front().text, u"<atomic_tag>  Boolean");
  EXPECT_TRUE(HasHint(logix, u"<atomic_tag>  Short"));
  EXPECT_TRUE(HasHint(logix, u"<array_tag> [<d1>]  Date"));
  EXPECT_FALSE(HasHint(logix, u"<array_tag> {<rows>}{<cols>}  Date"));
  EXPECT_EQ(logix.back().text, u"Program:<prog_name>.<atomic_tag>.[<bit>]  Boolean");

  const auto plc5 = ModelHints(kDhPlusPlc5);
  EXPECT_TRUE(HasHint(plc5, u"O:0-O:277 (octal) Word"));
  EXPECT_TRUE(HasHint(plc5, u"I/0-I/5777 (octal) Boolean"));
  EXPECT_TRUE(HasHint(plc5, u"T4:0.DN-T4:1999.DN Boolean", false));
  EXPECT_TRUE(HasHint(plc5, u"PD3:0.SP-PD999:999.SP Float"));

  const auto fixed = ModelHints(kEniSlcFixed);
  EXPECT_TRUE(HasHint(fixed, u"N7:0-N7:255 Short"));
  EXPECT_TRUE(HasHint(fixed, u"N7:0 [r][c]-N7:254 [r][c] LBCD"));
  EXPECT_FALSE(std::any_of(fixed.begin(), fixed.end(), [](const AddressHint& h) {
    return h.text.starts_with(u"F") || h.text.starts_with(u"A") || h.text.starts_with(u"ST");
  }));

  const auto modular = ModelHints(kDhPlusSlc504);
  EXPECT_TRUE(HasHint(modular, u"I:1.0-I:1.191...I:30.0-I:30.191 Short"));
  EXPECT_TRUE(HasHint(modular, u"O:1/0-O:1/3071 Boolean"));
  EXPECT_TRUE(HasHint(modular, u"A9:0/1-A999:999/236 String"));

  const auto micro = ModelHints(kMicroLogix1400);
  auto without = micro;
  std::erase_if(without, [](const AddressHint& h) { return h.text.starts_with(u"A"); });
  EXPECT_EQ(micro.size() - without.size(), 5u);
  const auto micro1100 = ModelHints(kMicroLogix1100);
  ASSERT_EQ(without.size(), micro1100.size());
  for (std::size_t i = 0; i < without.size(); ++i) EXPECT_EQ(without[i].text, micro1100[i].text) << i;
  EXPECT_TRUE(HasHint(micro, u"RTC:0.DS-RTC:254.DS Boolean", false));
  EXPECT_TRUE(HasHint(micro, u"RTC:0._SET-RTC:254._SET Boolean", true));
  EXPECT_TRUE(HasHint(micro, u"CS0/0-CS0/4079 Boolean"));
  EXPECT_TRUE(HasHint(micro, u"L9:0-L999:999 DWord"));
  EXPECT_TRUE(HasHint(micro, u"HSC:0.ACC-HSC:254.ACC Long", false));
}

}  // namespace
}  // namespace nx::cipnet
