// The device settings: defaults, the binary record of both versions, the XML of master and
// slave devices with the data areas' checks, loads while the device is in use and the summary.
#include "drivers/ge/drv_focas_tcp/device_prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::focas_tcp {
namespace {

using tables::records::Write;

// Gives the binary record as bytes, so that two settings objects can be compared in whole without
// naming their fields.
std::vector<BYTE> Saved(CCustomProp& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

// A record that cannot be loaded is reported by a thrown int, which becomes false here. An
// exception of another type is not caught and fails the test.
bool LoadRecord(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    prop.Load(&file);
  } catch (int) {
    return false;
  }
  return true;
}

// The body holds only the elements inside the device; the wrapping element is added here because
// Load is handed that element and searches below it. An empty body is a valid device without
// settings.
bool LoadXml(CCustomProp& prop, const std::u16string& body) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
  return prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
}

// The XML document saved, as text.
std::string SavedXml(CCustomProp& prop, const TempFolder& dir) {
  {
    // The writer lives in its own block and is destroyed before ReadAll opens the file by name.
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Device", false, u"");
    EXPECT_TRUE(prop.Save(&xml, root, nullptr));
  }
  return dir.ReadAll("saved.xml");
}

// Needs an earlier SavedXml call with the same folder, since it opens the file that call left
// there.
bool LoadSavedXml(CCustomProp& prop, const TempFolder& dir) {
  CXmlFile xml;
  EXPECT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeRead, nullptr));
  return prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
}

// A record of version 1 after the framework's header.
std::vector<BYTE> Record(std::uint32_t port, std::uint32_t size, std::uint32_t slave, std::uint16_t areas) {
  // The second word is the version. Version 1 goes on after port and request size with the slave
  // fields and the areas; a version 0 record ends after those two.
  CMemFile file;
  Write<std::uint16_t>(&file, 0);
  Write<std::uint16_t>(&file, 1);
  Write<std::uint32_t>(&file, port);
  Write<std::uint32_t>(&file, size);
  Write<std::uint32_t>(&file, slave);
  // In order: message server port 8000, memory type 12 (shown as 'E' in the summary), start
  // address 100, 4 retries, a timeout of 20 and an alive time of 6 seconds.
  for (const std::uint16_t value : {8000, 12, 100, 4, 20, 6}) Write<std::uint16_t>(&file, value);
  Write<std::uint16_t>(&file, areas);
  // Area i covers R addresses i * 100 to i * 100 + 99, so the second one is R100 to R199. For the
  // oversized counts these values wrap in 16 bits, which does not matter there because the count
  // itself has to be refused.
  for (std::uint16_t i = 0; i < areas; ++i) {
    for (const std::int16_t value : {std::int16_t(kAreaR), std::int16_t(i * 100), std::int16_t(i * 100 + 99)}) {
      Write<std::int16_t>(&file, value);
    }
  }
  return file.Detach();
}

// Leaves the area list open on purpose: the caller appends the areas and then the closing tag.
constexpr const char16_t* kSlaveXml =
    u"<UnsolicitedTransferControl><SlaveDevice>true</SlaveDevice></UnsolicitedTransferControl>"
    u"<UnsolicitedDataAreaList>";

TEST(FocasDeviceProp, DefaultsAndAProjectWithoutCommunicationsParameters) {
  kit::test::ModelDevice device(u"Series 16i");
  CFocasDeviceProp prop(&device, nullptr);
  // A device element with nothing in it still loads, so each value below is a default and not
  // something read.
  ASSERT_TRUE(LoadXml(prop, u""));
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.port, 8193u);
  EXPECT_EQ(s.maxRequestSize, 256u);
  EXPECT_EQ(s.slave, 0u);
  EXPECT_EQ(s.serverPort, 8196);
  EXPECT_EQ(s.memoryType, kAreaR);
  EXPECT_EQ(s.retries, 3);
  EXPECT_EQ(s.timeout, 10);
  EXPECT_EQ(s.aliveTime, 5);
  EXPECT_EQ(s.areaCount, 0);
}

TEST(FocasDeviceProp, AMasterDeviceIgnoresUnsolicitedKeys) {
  kit::test::ModelDevice device(u"Series 16i");
  CFocasDeviceProp prop(&device, nullptr);
  // The slave flag is false, so the retries, the memory type and the area that follow it must have
  // no effect, although each is well formed.
  ASSERT_TRUE(LoadXml(prop,
                      u"<CommunicationsParameters><TCPIPPort>9000</TCPIPPort></CommunicationsParameters>"
                      u"<UnsolicitedTransferControl><SlaveDevice>false</SlaveDevice>"
                      u"<MessageRetries>7</MessageRetries><TransferControlMemoryType>E"
                      u"</TransferControlMemoryType></UnsolicitedTransferControl>"
                      u"<UnsolicitedDataAreaList><UnsolicitedDataArea><Area>1</Area></UnsolicitedDataArea>"
                      u"</UnsolicitedDataAreaList>"));
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.port, 9000u);
  EXPECT_EQ(s.maxRequestSize, 256u);
  EXPECT_EQ(s.retries, 3);
  EXPECT_EQ(s.memoryType, kAreaR);
  EXPECT_EQ(s.areaCount, 0);
  TempFolder dir;
  // The slave keys are not written for a master either, so saving a project does not bring the
  // ignored values back.
  EXPECT_EQ(SavedXml(prop, dir).find("MessageRetries"), std::string::npos);
}

TEST(FocasDeviceProp, SlaveDataAreasInXml) {
  struct Case {
    const char16_t* areas;
    bool loads;
    int count;
  };
  // Area numbers must be present and run on from 1, and three areas are the limit. An area from 0
  // to 1413 holds 1414 bytes and loads; one byte more fails. The rows with 2147483647 and
  // -2147483648 make end - start + 1 overflow 32 bits, so a size worked out in plain int could
  // wrap and slip past the limit.
  const Case kCases[] = {
      {u"<UnsolicitedDataArea><Area>1</Area><PMCAddressType>r</PMCAddressType><StartAddress>0</StartAddress>"
       u"<EndAddress>99</EndAddress></UnsolicitedDataArea>"
       u"<UnsolicitedDataArea><Area>2</Area><StartAddress>100</StartAddress><EndAddress>199</EndAddress>"
       u"</UnsolicitedDataArea>",
       true, 2},
      {u"<UnsolicitedDataArea><Area>1</Area></UnsolicitedDataArea>"
       u"<UnsolicitedDataArea><Area>3</Area></UnsolicitedDataArea>",
       false, 0},  // 2539
      {u"<UnsolicitedDataArea><Area>1</Area></UnsolicitedDataArea>"
       u"<UnsolicitedDataArea><Area>2</Area><StartAddress>0</StartAddress><EndAddress>1414</EndAddress>"
       u"</UnsolicitedDataArea>",
       false, 0},  // 2541: 1415 bytes
      {u"<UnsolicitedDataArea><Area>1</Area></UnsolicitedDataArea>"
       u"<UnsolicitedDataArea><Area>2</Area><StartAddress>0</StartAddress><EndAddress>1413</EndAddress>"
       u"</UnsolicitedDataArea>",
       true, 2},
      {u"<UnsolicitedDataArea><Area>1</Area><StartAddress>5</StartAddress><EndAddress>4</EndAddress>"
       u"</UnsolicitedDataArea>",
       false, 0},  // 2540
      {u"<UnsolicitedDataArea><PMCAddressType>R</PMCAddressType></UnsolicitedDataArea>", false, 0},
      {u"<UnsolicitedDataArea><Area>1</Area><StartAddress>0</StartAddress><EndAddress>2147483647</EndAddress>"
       u"</UnsolicitedDataArea>",
       false, 0},
      {u"<UnsolicitedDataArea><Area>1</Area><StartAddress>-2147483648</StartAddress><EndAddress>10</EndAddress>"
       u"</UnsolicitedDataArea>",
       false, 0},
      {u"<UnsolicitedDataArea><Area>1</Area></UnsolicitedDataArea><UnsolicitedDataArea><Area>2</Area>"
       u"</UnsolicitedDataArea><UnsolicitedDataArea><Area>3</Area></UnsolicitedDataArea>"
       u"<UnsolicitedDataArea><Area>4</Area></UnsolicitedDataArea>",
       false, 0},
  };
  for (const Case& c : kCases) {
    // A new device and settings object for each row keeps the areas of one row from reaching the
    // next.
    kit::test::ModelDevice device(u"Series 16i");
    CFocasDeviceProp prop(&device, nullptr);
    const bool loaded = LoadXml(prop, std::u16string(kSlaveXml) + c.areas + u"</UnsolicitedDataAreaList>");
    // The message shows the first 40 characters of the row, so a new row's text must be at least
    // that long.
    EXPECT_EQ(loaded, c.loads) << std::string(c.areas, c.areas + 40);
    if (!c.loads) continue;
    const DeviceSettings s = prop.Get();
    EXPECT_EQ(s.slave, 1u);
    EXPECT_EQ(s.areaCount, c.count);
    // A slave device's settings save and load again as they were.
    TempFolder dir;
    const std::string xml = SavedXml(prop, dir);
    // The XML loaded gave no retries; a slave device writes its defaults out all the same.
    EXPECT_NE(xml.find("<MessageRetries>3</MessageRetries>"), std::string::npos);
    CFocasDeviceProp again(&device, nullptr);
    ASSERT_TRUE(LoadSavedXml(again, dir));
    // Comparing the binary records covers the stored fields at once, so a field lost on the way
    // through the XML shows up here.
    EXPECT_EQ(Saved(again), Saved(prop));
  }
  kit::test::ModelDevice device(u"Series 16i");
  CFocasDeviceProp prop(&device, nullptr);
  // The first row once more, now for its values. It gives the type of area 1 as a small 'r' and
  // names none for area 2, so this also checks that letters match in any case and that the second
  // area defaults to D.
  ASSERT_TRUE(
      LoadXml(prop, std::u16string(kSlaveXml) + std::u16string(kCases[0].areas) + u"</UnsolicitedDataAreaList>"));
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.areas[0].type, kAreaR);
  EXPECT_EQ(s.areas[1].type, kAreaD);
  EXPECT_EQ(s.areas[1].start, 100);
  EXPECT_EQ(s.areas[1].end, 199);
}

TEST(FocasDeviceProp, BinaryRecordsOfBothVersionsAndTheAreaBound) {
  kit::test::ModelDevice device(u"Series 16i");
  CFocasDeviceProp prop(&device, nullptr);
  const std::vector<BYTE> record = Record(9001, 128, 1, 2);
  ASSERT_TRUE(LoadRecord(prop, record));
  DeviceSettings s = prop.Get();
  EXPECT_EQ(s.port, 9001u);
  EXPECT_EQ(s.maxRequestSize, 128u);
  EXPECT_EQ(s.memoryType, 12);
  EXPECT_EQ(s.aliveTime, 6);
  EXPECT_EQ(s.areaCount, 2);
  EXPECT_EQ(s.areas[1].end, 199);
  // The record saved must match the one loaded byte for byte, header included, so a change of
  // field order or width fails here.
  EXPECT_EQ(Saved(prop), record);

  CMemFile old;
  // Two zero words, so version 0: the record holds nothing after the port and the request size,
  // and reading on for slave fields would run past its end.
  for (const std::uint16_t word : {0, 0}) Write<std::uint16_t>(&old, word);
  Write<std::uint32_t>(&old, 7000);
  Write<std::uint32_t>(&old, 64);
  ASSERT_TRUE(LoadRecord(prop, old.Detach()));
  s = prop.Get();
  EXPECT_EQ(s.port, 7000u);
  EXPECT_EQ(s.maxRequestSize, 64u);
  // The version reported is the one the object writes, not that of the record it last read.
  EXPECT_EQ(prop.GetVersion(), 1);

  // The writer never stores more than three areas, and a record that holds more fails.
  CFocasDeviceProp bounded(&device, nullptr);
  // Four is the first count past the bound. 60000 fits the unsigned 16-bit field but would be
  // negative if read as signed, so a signed check against the upper bound alone would let it
  // through.
  EXPECT_FALSE(LoadRecord(bounded, Record(9001, 128, 1, 4)));
  EXPECT_FALSE(LoadRecord(bounded, Record(9001, 128, 1, 60000)));
}

TEST(FocasDeviceProp, ALoadWhileInUseKeepsAllButThePort) {
  kit::test::ModelDevice device(u"Series 16i");
  CFocasDeviceProp prop(&device, nullptr);
  // A reference on the device is what marks it as in use; the Release at the end balances it.
  device.AddRef();
  // The load reports success although it takes just the port. The request size, the slave flag and
  // the areas of the record are passed over, not treated as errors.
  ASSERT_TRUE(LoadRecord(prop, Record(9001, 128, 1, 2)));
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.port, 9001u);
  EXPECT_EQ(s.maxRequestSize, 256u);
  EXPECT_EQ(s.slave, 0u);
  EXPECT_EQ(s.areaCount, 0);
  DeviceSettings changed = s;
  changed.maxRequestSize = 64;
  changed.port = 9100;
  // False does not mean that nothing changed: the request size is held back, but the new port is
  // stored.
  EXPECT_FALSE(prop.Set(changed));
  EXPECT_EQ(prop.Get().maxRequestSize, 256u);
  EXPECT_EQ(prop.Get().port, 9100u);
  device.Release();
}

TEST(FocasDeviceProp, Summary) {
  kit::test::ModelDevice device(u"Series 16i");
  CFocasDeviceProp prop(&device, nullptr);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"\r\nPort number: 8193\r\nRequest size: 256\r\n"));
  ASSERT_TRUE(LoadRecord(prop, Record(9001, 128, 1, 1)));
  // Emptied first, so the comparison does not depend on whether the call appends to the text or
  // replaces it.
  text.Empty();
  prop.GetSettingsText(text);
  // The slave part appears because the record sets the slave flag; a master's summary ends after
  // the request size. Data areas are numbered from 1 here, while the settings index them from 0.
  EXPECT_EQ(text, CString(u"\r\nPort number: 9001\r\nRequest size: 128\r\n\r\nSlave device properties:\r\n"
                          u"  Unsolicited message server port number: 8000\r\n"
                          u"  Transfer control memory type: 'E'\r\n  Transfer control start address: 100\r\n"
                          u"  Message retries: 4\r\n  Message timeout: 20 Sec.\r\n  Message alive time: 6 Sec.\r\n"
                          u"  Number of data areas: 1\r\n\r\n  Data area 1 data type: 'R'\r\n"
                          u"  Data area 1 start address: 0\r\n  Data area 1 end address: 99\r\n"));
}

}  // namespace
}  // namespace nx::focas_tcp
