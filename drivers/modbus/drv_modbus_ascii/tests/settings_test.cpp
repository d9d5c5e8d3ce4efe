/*
 * Checks that the device settings come back from the binary record and from XML as they were
 * saved, and that incomplete or odd input ends in usable values. The round trips write one
 * settings object and load the result into a fresh one, so nothing can carry over except through
 * the file. Changed() supplies the values for these and for the stored files of the last test. The
 * other inputs are built by hand, to hold less than a present-day save or values out of range.
 */
#include "drivers/modbus/drv_modbus_ascii/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::modbus_ascii {
namespace {

// A new settings field needs a value here that differs from its default; otherwise the round trips
// compare default with default and miss a loader that skips it.
AsciiDeviceSettings Changed() {
  AsciiDeviceSettings s;
  s.outputCoilBlock = 64;
  s.inputCoilBlock = 16;
  s.holdingBlock = 100;
  s.internalBlock = 8;
  s.blockStrings = true;
  s.zeroBased = false;
  s.zeroBasedBits = false;
  s.maskWrites = true;
  s.function06 = false;
  s.function05 = false;
  s.modbusByteOrder = false;
  s.firstWordLow = false;
  s.firstDwordLow = false;
  s.modiconBits = true;
  s.importFile = u"plant.txt";
  s.flags = 0;
  return s;
}

TEST(AsciiSettingsTest, TheBinaryRecordRoundTripsAsVersion3) {
  CModbusAsciiDeviceProp written(nullptr, nullptr);
  ASSERT_TRUE(written.Set(Changed()));
  CMemFile file;
  written.Save(&file);
  // Saving leaves the position at the end, where Load would find nothing to read.
  file.SeekToBegin();
  CModbusAsciiDeviceProp read(nullptr, nullptr);
  read.Load(&file);
  EXPECT_EQ(read.Get(), Changed());
  EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the whole record is read";
}

TEST(AsciiSettingsTest, AnOlderRecordKeepsTheDefaultsOfWhatItLacks) {
  CMemFile file;
  nx::tables::records::Write<WORD>(&file, 0);
  nx::tables::records::Write<WORD>(&file, 0);  // version 0
  // Four different sizes, so that two fields read in the wrong order would show.
  for (DWORD block : {16u, 24u, 40u, 50u}) nx::tables::records::Write<DWORD>(&file, block);
  nx::tables::records::Write<BYTE>(&file, 0);  // one-based
  nx::tables::records::Write<BYTE>(&file, 0);  // first word high
  file.SeekToBegin();
  CModbusAsciiDeviceProp prop(nullptr, nullptr);
  prop.Load(&file);
  const AsciiDeviceSettings s = prop.Get();
  EXPECT_EQ(s.outputCoilBlock, 16u);
  EXPECT_EQ(s.inputCoilBlock, 24u);
  EXPECT_EQ(s.holdingBlock, 40u);
  EXPECT_EQ(s.internalBlock, 50u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_FALSE(s.firstWordLow);
  EXPECT_TRUE(s.function06);
  EXPECT_TRUE(s.function05);
  EXPECT_EQ(std::u16string(s.importFile), u"*.txt");
  // The object reports the current version after the load, not the 0 found in the record.
  EXPECT_EQ(prop.GetVersion(), CModbusAsciiDeviceProp::kVersion);
}

TEST(AsciiSettingsTest, XmlRoundTripsAndClampsBlockSizes) {
  TempFolder folder;
  const std::u16string path = folder.Wide("device.xml");
  {
    // The writer lives only in this block, so it is gone before the file is read back.
    CModbusAsciiDeviceProp written(nullptr, nullptr);
    ASSERT_TRUE(written.Set(Changed()));
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Settings", false, u"");
    ASSERT_TRUE(written.Save(&xml, root, nullptr));
  }
  const std::string text = folder.ReadAll("device.xml");
  // The round trip alone would still pass if Save and Load shared a misspelt element name.
  EXPECT_NE(text.find("<PerformBlockStringRead>"), std::string::npos) << text;
  CXmlFile xml;
  // Each byte becomes one UTF-16 unit, which holds for ASCII text such as these settings.
  ASSERT_TRUE(xml.OpenFragment(std::u16string(text.begin(), text.end()).c_str()));
  CModbusAsciiDeviceProp read(nullptr, nullptr);
  ASSERT_TRUE(read.Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr));
  EXPECT_EQ(read.Get(), Changed());

  CXmlFile odd;
  ASSERT_TRUE(
      odd.OpenFragment(u"<Settings><BlockSizes><Output>13</Output><Holding>500</Holding></BlockSizes></Settings>"));
  CModbusAsciiDeviceProp clamped(nullptr, nullptr);
  ASSERT_TRUE(clamped.Load(&odd, odd.GetElement(nullptr, nullptr, u"Settings", false), nullptr));
  // 13 comes down to 8, 500 is cut to 120, and the input coil block, which the XML does not name,
  // stays at 32.
  EXPECT_EQ(clamped.Get().outputCoilBlock, 8u);
  EXPECT_EQ(clamped.Get().holdingBlock, 120u);
  EXPECT_EQ(clamped.Get().inputCoilBlock, 32u);
}

TEST(ModbusAsciiSettingsFilesTest, RecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  using nx::kit::test::ModelCase;
  nx::kit::test::CheckModelCases<CModbusAsciiDeviceProp>(
      NX_SETTINGS_FILES,
      {ModelCase{"modbus_ascii_defaults", u"Modbus Ascii", false},
       ModelCase{"modbus_ascii_changed", u"Modbus Ascii", true},
       ModelCase{"flow_computers_changed", u"Flow Computers", true}},
      [](CTableObj* owner) { return std::make_unique<CModbusAsciiDeviceProp>(owner, nullptr); },
      [](CModbusAsciiDeviceProp& prop) { ASSERT_TRUE(prop.Set(Changed())); });
}

}  // namespace
}  // namespace nx::modbus_ascii
