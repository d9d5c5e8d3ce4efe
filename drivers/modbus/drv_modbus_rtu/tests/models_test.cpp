/*
 * Checks how model names and device ids are parsed, and what limits and address hints each model's
 * record carries.
 */
#include "drivers/modbus/drv_modbus_rtu/models.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"

namespace nx::modbus_rtu {
namespace {

// The whole name must match: u"Modbus Plus" begins with a known name and is still refused, and a
// null name finds nothing.
TEST(ModbusRtuModelsTest, NamesMatchWithoutCase) {
  EXPECT_EQ(FindModel(u"modbus"), Model::Modbus);
  EXPECT_EQ(FindModel(u"DANIEL S500"), Model::DanielS500);
  EXPECT_EQ(FindModel(u"Dynamic Fluid Meter"), Model::DynamicFluidMeter);
  EXPECT_FALSE(FindModel(u"Modbus Plus"));
  EXPECT_FALSE(FindModel(nullptr));
}

// 255 is the last id taken and 256 the first refused. An empty text, a sign or a trailing letter
// makes the whole text invalid, so u"1a" is not read as 1.
TEST(ModbusRtuModelsTest, DeviceIdsAreZeroTo255) {
  EXPECT_EQ(ParseDeviceId(u"0"), 0);
  EXPECT_EQ(ParseDeviceId(u"255"), 255);
  EXPECT_FALSE(ParseDeviceId(u"256"));
  EXPECT_FALSE(ParseDeviceId(u""));
  EXPECT_FALSE(ParseDeviceId(u"1a"));
  EXPECT_FALSE(ParseDeviceId(u"-1"));
}

// The loop holds every model to the same limits; the hint texts are then checked for two models
// only.
TEST(ModbusRtuModelsTest, ModelRecordsCarryLimitsAndHints) {
  for (int index = 0; index < kModelCount; ++index) {
    CModelInfo info;
    FillModelInfo(*ModelAt(index), info);
    EXPECT_EQ(std::u16string(info.GetName()), std::u16string(ModelName(*ModelAt(index))));
    EXPECT_EQ(info.GetMinID(), 0);
    EXPECT_EQ(info.GetMaxID(), 255);
    EXPECT_EQ(info.GetDefID(), 1);
    EXPECT_EQ(info.GetMaxDevices(), 255);
    EXPECT_EQ(info.GetMaxInterRequestDelayMS(), 30000);
    EXPECT_GT(info.GetNumHints(), 0u);
  }
  CModelInfo omni;
  FillModelInfo(Model::Omni, omni);
  EXPECT_EQ(std::u16string(omni.GetHint(0).GetText()), u"1001 - 2999 Boolean");
  EXPECT_TRUE(omni.GetHint(0).IsReadWrite());
  CModelInfo generic;
  FillModelInfo(Model::Modbus, generic);
  EXPECT_EQ(std::u16string(generic.GetHint(0).GetText()), u"000001-065536 Boolean");
  bool foundFloat = false;
  for (UINT i = 0; i < generic.GetNumHints(); ++i) {
    // One match at any position is enough, so the order of the hints after the first is left open.
    foundFloat |= std::u16string(generic.GetHint(i).GetText()) == u"400001-465535 Float";
  }
  EXPECT_TRUE(foundFloat);
}

}  // namespace
}  // namespace nx::modbus_rtu
