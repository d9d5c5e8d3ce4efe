// The models: names in any case, each model's record, and hints in their three forms.
#include "drivers/plc_protocols/drv_idec_serial/models.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/contract/model_info.h"

namespace nx::idec {
namespace {

std::map<std::u16string, bool> HintsOf(Model model) {
  CModelInfo info;
  EXPECT_TRUE(FillModelInfo(static_cast<int>(model), info));
  std::map<std::u16string, bool> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints[info.GetHint(i).GetText()] = info.GetHint(i).IsReadWrite();
  return hints;
}

TEST(IdecModels, NamesAndRecords) {
  EXPECT_EQ(ModelIndex(u"opennet controller"), 3);
  EXPECT_EQ(ModelIndex(u"FA3S-CP12"), 7);
  EXPECT_EQ(ModelIndex(u"Micro2"), -1);
  CModelInfo info;
  ASSERT_TRUE(FillModelInfo(2, info));
  EXPECT_EQ(std::u16string(info.GetName()), u"MicroSmart");
  EXPECT_EQ(info.GetMinID(), 0);
  EXPECT_EQ(info.GetMaxID(), 255);
  EXPECT_EQ(info.GetDefID(), 0);
  EXPECT_EQ(info.GetMaxDevices(), 32);
  EXPECT_FALSE(FillModelInfo(8, info));
}

TEST(IdecModels, HintsInTheirForms) {
  const auto fa2 = HintsOf(Model::Fa2);
  EXPECT_TRUE(fa2.at(u"DW0 - DW399 Word"));
  EXPECT_FALSE(fa2.at(u"IB0 - IB310 Byte"));
  const auto openNet = HintsOf(Model::OpenNet);
  EXPECT_TRUE(openNet.at(u"L100.0...L100.15 - L127.0...L127.15 Boolean"));
  EXPECT_TRUE(openNet.contains(u"L1000.0...L1000.15 - L1317.0...L1317.15 Boolean"));
  const auto micro3 = HintsOf(Model::Micro3);
  EXPECT_TRUE(micro3.at(u"DS0.1...DS0.128 - DS99.1...DS99.128 String"));
  EXPECT_FALSE(micro3.at(u"HW0 - HW9998 DWord"));
  EXPECT_TRUE(HintsOf(Model::Fa3sCp12).contains(u"C48 - C102 Boolean"));
  EXPECT_TRUE(HintsOf(Model::Micro1).contains(u"M300 - M317 Boolean"));
}

}  // namespace
}  // namespace nx::idec
