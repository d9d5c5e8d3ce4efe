#include "drivers/twincat_optilogic/adsdrv/settings/models.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"

namespace nx::adsdrv {
namespace {

TEST(AdsModels, NamesSelectModelsIgnoringCase) {
  EXPECT_EQ(ModelIndex(u"twincat plc"), kModelTwinCatPlc);
  EXPECT_EQ(ModelIndex(u"BC/BX CONTROLLER"), kModelBcBx);
  EXPECT_EQ(ModelIndex(u"TwinCAT"), -1);
  EXPECT_EQ(ModelIndex(u""), -1);
}

TEST(AdsModels, ModelRecordsCarryTheDefaultsAndHints) {
  CModelInfo plc;
  CModelInfo bcbx;
  ASSERT_TRUE(FillModelInfo(kModelTwinCatPlc, plc));
  ASSERT_TRUE(FillModelInfo(kModelBcBx, bcbx));
  EXPECT_EQ(std::u16string(plc.GetName()), u"TwinCAT PLC");
  EXPECT_EQ(std::u16string(bcbx.GetName()), u"BC/BX Controller");
  EXPECT_EQ(plc.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(std::u16string(plc.GetDefStringID()), u"255.255.255.255.1.1");
  EXPECT_EQ(plc.GetMaxDevices(), 1024);
  EXPECT_EQ(plc.GetDefRequestTimeout(), 2000);
  EXPECT_EQ(plc.GetDefAttempts(), 2);
  // Six lines of nine types (Boolean to Float and Double), five of eight (from Char), one of
  // seven (from Byte) and five of one type on a TwinCAT PLC; no Double lines on a BC/BX.
  ASSERT_EQ(plc.GetNumHints(), 6u * 9 + 5 * 8 + 7 + 5);
  EXPECT_EQ(bcbx.GetNumHints(), plc.GetNumHints() - 12);
  EXPECT_EQ(std::u16string(plc.GetHint(0).GetText()), u".<atomic_tag>  Boolean");
  EXPECT_EQ(std::u16string(plc.GetHint(8).GetText()), u".<atomic_tag>  Double");
  EXPECT_EQ(plc.GetHint(8).GetDataType(), DATATYPE_DOUBLE);
  EXPECT_TRUE(plc.GetHint(8).IsReadWrite());
  EXPECT_EQ(std::u16string(bcbx.GetHint(8).GetText()), u".<bitarray_tag> [<d1>]  Boolean");
  EXPECT_EQ(std::u16string(plc.GetHint(plc.GetNumHints() - 1).GetText()),
            u"Program:<prog_name>.<struct>.<substruct>.<tag>  Double");
}

}  // namespace
}  // namespace nx::adsdrv
