// Device settings: model rules, binary records of every version, XML, the in-use refusal and
// the settings summary.
#include "drivers/modbus/drv_modbus_rtu/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/contract/device.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/modbus/drv_modbus_rtu/omni_packet_table.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::modbus_rtu {
namespace {

using nx::kit::test::ModelDevice;

std::vector<BYTE> Saved(CModbusDeviceProp& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

TEST(ModbusRtuSettingsTest, ModelsFixTheirOwnValues) {
  const ModbusDeviceSettings omni = DefaultSettings(Model::Omni);
  EXPECT_FALSE(omni.firstWordLow);
  EXPECT_TRUE(omni.modbusByteOrder);
  EXPECT_FALSE(omni.zeroBased);
  ModbusDeviceSettings asked;
  asked.firstDwordLow = false;
  asked.leadingBytes = 3;
  asked.rejectRepeated = 1;
  EXPECT_TRUE(WithModelRules(asked, Model::DanielS500).firstDwordLow);
  EXPECT_EQ(WithModelRules(asked, Model::Omni).leadingBytes, 0u);
  EXPECT_EQ(WithModelRules(asked, Model::Omni).rejectRepeated, 0u);
  EXPECT_EQ(WithModelRules(asked, Model::Modbus).leadingBytes, 3u);
  EXPECT_FALSE(DefaultSettings(Model::DynamicFluidMeter).zeroBased);
  EXPECT_TRUE(DefaultSettings(Model::Modbus).zeroBased);
}

TEST(ModbusRtuSettingsTest, BlockSizesAreClamped) {
  EXPECT_EQ(ClampCoilBlock(0), 8u);
  EXPECT_EQ(ClampCoilBlock(33), 32u);
  EXPECT_EQ(ClampCoilBlock(5000), 2000u);
  EXPECT_EQ(ClampRegisterBlock(0), 1u);
  EXPECT_EQ(ClampRegisterBlock(130), 125u);
}

TEST(ModbusRtuSettingsTest, VersionTwoRecordLoadsWithDefaultsAndSavesAsVersionEight) {
  CMemFile file;
  nx::tables::records::Write<WORD>(&file, 0);
  nx::tables::records::Write<WORD>(&file, 2);
  for (DWORD size : {16u, 24u, 10u, 0u}) nx::tables::records::Write<DWORD>(&file, size);  // internal 0: clamped
  for (BYTE flag : {0, 0, 0, 0}) nx::tables::records::Write<BYTE>(&file, flag);  // zero-based, word low, order, 06
  file.SeekToBegin();

  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  ASSERT_EQ(prop.Load(&file), 1);
  const ModbusDeviceSettings s = prop.Get();
  EXPECT_EQ(s.outputCoilBlock, 16u);
  EXPECT_EQ(s.internalBlock, 1u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_FALSE(s.function06);
  EXPECT_TRUE(s.function05);
  EXPECT_FALSE(s.maskWrites);
  EXPECT_EQ(s.tcpFraming, 0u);
  EXPECT_EQ(s.deactivateOnIllegalAddress, 1u);
  EXPECT_EQ(s.leadingBytes + s.trailingBytes + s.rejectRepeated, 0u);
  EXPECT_EQ(s.importFile, u"*.txt");
  EXPECT_EQ(prop.GetVersion(), CModbusDeviceProp::kVersion);

  const std::vector<BYTE> saved = Saved(prop);
  ASSERT_GE(saved.size(), 4u);
  EXPECT_EQ(saved[2], 8) << "saved as version 8";
  // Head, four block sizes, four flags, "*.txt" (count and 5 units), flags, five flags, five
  // 32-bit fields.
  EXPECT_EQ(saved.size(), 4u + 16 + 4 + (4 + 2 * 5) + 4 + 5 + 4 * 5);
}

TEST(ModbusRtuSettingsTest, BinaryRecordRoundTripsEverySetting) {
  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  ModbusDeviceSettings s = prop.Get();
  s.holdingBlock = 100;
  s.importFile = u"vars.txt";
  s.modiconBits = true;
  s.tcpFraming = 1;
  s.leadingBytes = 2;
  s.trailingBytes = 1;
  s.rejectRepeated = 1;
  s.deactivateOnIllegalAddress = 0;
  ASSERT_TRUE(prop.Set(s));
  EXPECT_TRUE(prop.IsModified());

  std::vector<BYTE> bytes = Saved(prop);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CModbusDeviceProp loaded(&device, nullptr);
  loaded.Load(&file);
  const ModbusDeviceSettings back = loaded.Get();
  EXPECT_EQ(back.holdingBlock, 100u);
  EXPECT_EQ(back.importFile, u"vars.txt");
  EXPECT_TRUE(back.modiconBits);
  EXPECT_EQ(back.tcpFraming, 1u);
  EXPECT_EQ(back.leadingBytes, 2u);
  EXPECT_EQ(back.trailingBytes, 1u);
  EXPECT_EQ(back.rejectRepeated, 1u);
  EXPECT_EQ(back.deactivateOnIllegalAddress, 0u);
}

TEST(ModbusRtuSettingsTest, ShortRecordFailsTheLoad) {
  CMemFile file;
  nx::tables::records::Write<WORD>(&file, 0);
  nx::tables::records::Write<WORD>(&file, 8);
  nx::tables::records::Write<DWORD>(&file, 32);
  file.SeekToBegin();
  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  EXPECT_THROW(prop.Load(&file), int);
}

TEST(ModbusRtuSettingsTest, DeviceInUseKeepsItsSettings) {
  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  device.AddRef();
  ModbusDeviceSettings s = prop.Get();
  s.holdingBlock = 7;
  EXPECT_FALSE(prop.Set(s));
  EXPECT_EQ(prop.Get().holdingBlock, 32u);

  CModbusDeviceProp source(nullptr, nullptr);
  ASSERT_TRUE(source.Set(s));
  std::vector<BYTE> bytes = Saved(source);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  prop.Load(&file);
  EXPECT_EQ(prop.Get().holdingBlock, 32u) << "a load while in use reads past the fields";
  EXPECT_EQ(file.GetPosition(), bytes.size());
  device.Release();
}

TEST(ModbusRtuSettingsTest, CopyTakesTheSettingsButNotTheOmniTable) {
  ModelDevice device(u"Omni");
  CModbusDeviceProp source(&device, nullptr);
  source.GetOmniPacketTable().SetTrigger(9001, 1);
  ModbusDeviceSettings s = source.Get();
  s.holdingBlock = 12;
  source.Set(s);
  CModbusDeviceProp copy(&device, &source);
  EXPECT_EQ(copy.Get().holdingBlock, 12u);
  EXPECT_EQ(copy.GetOmniPacketTable().GetTrigger(9001), 0);
}

class ModbusRtuSettingsXmlTest : public ::testing::Test {
 protected:
  std::string SaveText(CModbusDeviceProp& prop) {
    const auto path = dir_.Wide("device.xml");
    {
      CXmlFile xml;
      EXPECT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
      void* root = xml.WriteElement(nullptr, nullptr, u"Device", false, u"");
      EXPECT_TRUE(prop.Save(&xml, root, nullptr));
    }
    return dir_.ReadAll("device.xml");
  }
  static void Load(CModbusDeviceProp& prop, const char16_t* body) { nx::kit::test::LoadDeviceXml(prop, body); }

  TempFolder dir_;
};

TEST_F(ModbusRtuSettingsXmlTest, MissingGroupsTakeTheirDefaults) {
  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  ModbusDeviceSettings s = prop.Get();
  s.tcpFraming = 1;
  s.leadingBytes = 4;
  s.deactivateOnIllegalAddress = 0;
  s.rejectRepeated = 1;
  prop.Set(s);
  Load(prop, u"<BlockSizes><Output>33</Output><Holding>500</Holding></BlockSizes>");
  const ModbusDeviceSettings back = prop.Get();
  EXPECT_EQ(back.tcpFraming, 0u);
  EXPECT_EQ(back.leadingBytes, 0u);
  EXPECT_EQ(back.outputCoilBlock, 32u);
  EXPECT_EQ(back.holdingBlock, 125u);
  EXPECT_EQ(back.deactivateOnIllegalAddress, 1u);
  EXPECT_EQ(back.rejectRepeated, 1u) << "rejection stays as it was";
}

TEST_F(ModbusRtuSettingsXmlTest, OmniIgnoresAndOmitsWhatItFixes) {
  ModelDevice device(u"Omni");
  CModbusDeviceProp prop(&device, nullptr);
  Load(prop, u"<Settings><FirstWordLow32BitDataTypes>true</FirstWordLow32BitDataTypes></Settings>");
  EXPECT_FALSE(prop.Get().firstWordLow);
  const std::string text = SaveText(prop);
  EXPECT_EQ(text.find("FirstWordLow32BitDataTypes"), std::string::npos);
  EXPECT_EQ(text.find("ZeroBasedAddressing"), std::string::npos);
  EXPECT_EQ(text.find("NumLeadingBytes"), std::string::npos);
  EXPECT_NE(text.find("<UseTcpFraming>false</UseTcpFraming>"), std::string::npos);
}

TEST_F(ModbusRtuSettingsXmlTest, SavedSettingsLoadBack) {
  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  ModbusDeviceSettings s = prop.Get();
  s.inputCoilBlock = 64;
  s.maskWrites = true;
  s.trailingBytes = 2;
  s.importFile = u"plant.txt";
  prop.Set(s);
  const std::string text = SaveText(prop);
  EXPECT_NE(text.find("<Input>64</Input>"), std::string::npos) << text;

  CModbusDeviceProp loaded(&device, nullptr);
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir_.Wide("device.xml").c_str(), IXmlFile::modeRead, nullptr));
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  const ModbusDeviceSettings back = loaded.Get();
  EXPECT_EQ(back.inputCoilBlock, 64u);
  EXPECT_TRUE(back.maskWrites);
  EXPECT_EQ(back.trailingBytes, 2u);
  EXPECT_EQ(back.importFile, u"plant.txt");
}

TEST(ModbusRtuSettingsTextTest, SummaryListsEveryOption) {
  ModelDevice device(u"Modbus");
  CModbusDeviceProp prop(&device, nullptr);
  CString text;
  prop.GetSettingsText(text);
  const std::u16string summary(text);
  for (const char16_t* line :
       {u"\r\nData Access Options:\r\n", u"Using zero based addressing\r\n", u"Bit Addressing: zero based\r\n",
        u"Use Modbus function 06 for single 16 bit register writes.\r\n", u"Using Modbus default byte order\r\n",
        u"\r\nOutput Coil Block Size: 32\r\nInput Coil Block Size: 32\r\nInternal Register Block Size: 32\r\n",
        u"\r\nTag information file name: *.txt", u"Leading bytes: 0\r\n",
        u"Repeated message rejection: Disabled\r\n"}) {
    EXPECT_NE(summary.find(line), std::u16string::npos);
  }
}

TEST(ModbusRtuOmniPacketTableTest, EntriesByTransferAddress) {
  EXPECT_EQ(OmniTableIndex(0), 0u);
  EXPECT_EQ(OmniTableIndex(9001), 1u);
  EXPECT_EQ(OmniTableIndex(9101), 11u);
  EXPECT_EQ(OmniTableIndex(9402), 42u);
  EXPECT_FALSE(OmniTableIndex(9000));
  EXPECT_FALSE(OmniTableIndex(9499));
  COmniPacketTable table;
  table.SetTrigger(9101, 1);
  EXPECT_EQ(table.GetTrigger(9101), 1);
  EXPECT_EQ(table.GetTrigger(9999), 0);
  table.SetPath(0, std::string(256, 'a'));
  EXPECT_FALSE(table.GetPath(0)) << "256 characters are too long";
  table.SetPath(0, "/tmp/archive.txt");
  EXPECT_EQ(table.GetPath(0), "/tmp/archive.txt");
}

// Every setting away from its default.
ModbusDeviceSettings ChangedEverySetting() {
  ModbusDeviceSettings s;
  s.outputCoilBlock = 64;
  s.inputCoilBlock = 16;
  s.holdingBlock = 100;
  s.internalBlock = 8;
  s.firstWordLow = false;
  s.zeroBased = false;
  s.modbusByteOrder = false;
  s.function06 = false;
  s.importFile = u"plant vars.txt";
  s.flags = 0;
  s.zeroBasedBits = false;
  s.modiconBits = true;
  s.firstDwordLow = false;
  s.maskWrites = true;
  s.function05 = false;
  s.tcpFraming = 1;
  s.deactivateOnIllegalAddress = 0;
  s.leadingBytes = 3;
  s.trailingBytes = 2;
  s.rejectRepeated = 1;
  return s;
}

TEST(ModbusRtuSettingsFilesTest, RecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  using nx::kit::test::ModelCase;
  constexpr auto kSome = nx::kit::test::XmlHolds::Some;  // Omni and Daniel S500 fix some settings
  nx::kit::test::CheckModelCases<CModbusDeviceProp>(
      NX_SETTINGS_FILES,
      {ModelCase{"modbus_defaults", u"Modbus", false}, ModelCase{"modbus_changed", u"Modbus", true},
       ModelCase{"omni_changed", u"Omni", true, kSome}, ModelCase{"daniel_s500_changed", u"Daniel S500", true, kSome},
       ModelCase{"dynamic_fluid_meter_changed", u"Dynamic Fluid Meter", true}},
      [](CTableObj* owner) { return std::make_unique<CModbusDeviceProp>(owner, nullptr); },
      [](CModbusDeviceProp& prop) { ASSERT_TRUE(prop.Set(ChangedEverySetting())); });
}

}  // namespace
}  // namespace nx::modbus_rtu
