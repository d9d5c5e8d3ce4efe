// How valid addresses are placed in read blocks: offsets, sizes, block keys and options.
#include "drivers/modbus/drv_modbus_rtu/scan_fields.h"

#include <gtest/gtest.h>

namespace nx::modbus_rtu {
namespace {

constexpr int kDeviceNumber = 3;

ParsedTag Lay(Model model, const char16_t* text, int type = DATATYPE_DEFAULT,
              ModbusDeviceSettings settings = ModbusDeviceSettings{}) {
  settings = WithModelRules(settings, model);
  const AddressCheck check = CheckAddress(model, settings, text, type, -1);
  EXPECT_EQ(check.code, 0);
  return LayOutTag(check.address, settings, kDeviceNumber);
}

DWORD Key(DWORD group, DWORD blockStart) { return (kDeviceNumber * 256 + group) * 65536 + blockStart; }

TEST(ModbusRtuScanFieldsTest, RegistersShareTheBlockOfTheirBlockStart) {
  const ParsedTag word = Lay(Model::Modbus, u"400040");  // protocol 39, block of 32 from 32
  EXPECT_TRUE(word.placement.blockable);
  EXPECT_EQ(word.placement.offset, 2 * 7);
  EXPECT_EQ(word.placement.blockKey1, Key(4, 32));
  EXPECT_EQ(word.placement.blockKey2, 0u);
  EXPECT_EQ(word.fields.readFunction, 3);
  EXPECT_EQ(word.fields.options, option::kZeroBased | option::kFirstWordLow | option::kModbusByteOrder |
                                     option::kFirstDwordLow | option::kReportException | option::kReportUnexpected);

  const ParsedTag input = Lay(Model::Modbus, u"300001");
  EXPECT_EQ(input.placement.blockKey1, Key(3, 0)) << "the area keeps input and holding registers apart";

  const ParsedTag writeOnly = Lay(Model::Modbus, u"W400040");
  EXPECT_EQ(writeOnly.placement.blockKey2, 1u);
  EXPECT_TRUE(writeOnly.fields.options & option::kWriteOnly);
}

TEST(ModbusRtuScanFieldsTest, CoilsCountInBitsAndGroupsInWords) {
  const ParsedTag coil = Lay(Model::Modbus, u"000035");  // protocol 34
  EXPECT_TRUE(coil.placement.bitAddressed);
  EXPECT_EQ(coil.placement.dataSize, 1);
  EXPECT_EQ(coil.placement.offset, 2);
  EXPECT_EQ(coil.placement.blockKey1, Key(0, 32));
  EXPECT_EQ(coil.placement.subAddress, 1u << 2);

  ModbusDeviceSettings small;
  small.outputCoilBlock = 8;  // an odd multiple of 8 grows to 16 for groups
  const ParsedTag group = Lay(Model::Modbus, u"000021#4", DATATYPE_DEFAULT, small);  // protocol 20
  EXPECT_FALSE(group.placement.bitAddressed);
  EXPECT_EQ(group.placement.offset, 0);
  EXPECT_EQ(group.placement.dataSize, 2);
  EXPECT_EQ(group.placement.blockKey1, Key(0, 16));
  EXPECT_EQ(group.placement.blockKey2, 2u);
  EXPECT_EQ(group.fields.bitShift, 4);
  EXPECT_EQ(group.fields.groupBits, 4);
  EXPECT_EQ(group.placement.subAddress, 0xFu);
}

TEST(ModbusRtuScanFieldsTest, ModelAreasOffsetByTheirValueSize) {
  EXPECT_EQ(Lay(Model::Elliott, u"405003").placement.offset, 4 * ((5002) % 32));
  EXPECT_EQ(Lay(Model::Omni, u"4003").placement.offset, 8 * (4003 % 30));
  EXPECT_EQ(Lay(Model::Omni, u"4003").placement.dataSize, 8);
  EXPECT_EQ(Lay(Model::Omni, u"14002").placement.offset, 16 * (14002 % 15));
  EXPECT_EQ(Lay(Model::DanielS500, u"4100").placement.offset, 8 * (4100 % 30));

  const ParsedTag omni = Lay(Model::Omni, u"3040");
  EXPECT_EQ(omni.placement.blockKey1, Key(17, 3040 - 3040 % 32));
  EXPECT_NE(Lay(Model::Omni, u"3041").placement.blockKey1, omni.placement.blockKey1)
      << "neighbours in different Omni groups never share a read";
  EXPECT_FALSE(omni.fields.options & option::kFirstWordLow) << "Omni: first word high";
  EXPECT_TRUE(omni.fields.options & option::kModbusByteOrder);

  const ParsedTag packet = Lay(Model::Omni, u"CP2_10");
  EXPECT_EQ(packet.placement.offset, 0);
  EXPECT_EQ(packet.fields.omniOffset, 10);
  EXPECT_EQ(packet.placement.blockKey1, Key(126, 201));
}

TEST(ModbusRtuScanFieldsTest, ArraysStringsAndTransfersAreReadOnTheirOwn) {
  const ParsedTag array = Lay(Model::Modbus, u"400001 [2][3]", DATATYPE_FLOAT);
  EXPECT_FALSE(array.placement.blockable);
  EXPECT_TRUE(array.placement.isArray);
  EXPECT_EQ(array.placement.dataSize, 24) << "12 registers";
  EXPECT_EQ(Lay(Model::Modbus, u"000001 [10]").placement.dataSize, 20) << "two bytes per coil element";

  const ParsedTag text = Lay(Model::Modbus, u"400001.10L");
  EXPECT_FALSE(text.placement.blockable);
  EXPECT_EQ(text.placement.dataSize, 10);
  EXPECT_EQ(text.fields.stringType, 2);

  const ParsedTag report = Lay(Model::Omni, u"TR9101 T");
  EXPECT_FALSE(report.placement.blockable);
  EXPECT_EQ(report.placement.dataSize, 128);
  EXPECT_TRUE(report.fields.options & option::kTriggered);

  const ParsedTag trigger = Lay(Model::Omni, u"TRIG_TR9101");
  EXPECT_TRUE(trigger.placement.bitAddressed);
  EXPECT_TRUE(trigger.fields.options & option::kOmniLocal);
}

}  // namespace
}  // namespace nx::modbus_rtu
