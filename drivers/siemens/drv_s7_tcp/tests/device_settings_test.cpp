// The device ID rule and the device settings: binary records of every version, the XML
// element of each model, the block size each model shows, the locked block size and the
// summary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/siemens/drv_s7_tcp/device_id.h"
#include "drivers/siemens/drv_s7_tcp/device_prop.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::s7tcp {
namespace {

// A device whose model the test changes.
class TestDevice final : public CDevice {
 public:
  explicit TestDevice(std::u16string_view model) : CDevice(false, kDeviceRecordVersion), m_model(model) {}
  const WCHAR* GetModel() override { return m_model.c_str(); }
  void SetModelName(std::u16string_view model) { m_model = model; }

 private:
  std::u16string m_model;
};

TEST(S7DeviceId, IsAnIpv4AddressInItsNormalForm) {
  EXPECT_EQ(CheckDeviceId(u"  192.168.0.010 "), u"192.168.0.10");
  EXPECT_EQ(CheckDeviceId(u"10.0.0.1"), u"10.0.0.1");
  for (const char16_t* bad : {u"0.0.0.0", u"255.255.255.255", u"192.168.0", u"192.168.0.256", u"192.168.0.1000",
                              u"192. 168.0.1", u"192.168.0.1.5", u"host", u""}) {
    EXPECT_EQ(CheckDeviceId(bad), std::nullopt) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  }
}

std::vector<BYTE> Saved(CS7DeviceProp& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

void Load(CS7DeviceProp& prop, const std::vector<BYTE>& bytes) {
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  prop.Load(&file);
}

// The record after the base words: port, block size, protocol, link type, rack and slot, then
// what the version holds.
std::vector<BYTE> Record(WORD version) {
  std::vector<BYTE> b{0, 0, static_cast<BYTE>(version), 0};
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  put(1102, 2);
  put(64, 4);
  put(1, 4);
  put(kLinkOp, 4);
  put(3, 1);
  put(4, 1);
  if (version >= 1) {
    put(0x1000, 2);
    put(0x2000, 2);
  }
  if (version >= 2) put(7, 1);
  if (version >= 3) put(1, 4);
  return b;
}

TEST(S7DeviceSettings, RecordsOfEveryVersionLoadAndVersion3IsSaved) {
  TestDevice device(u"S7-300");
  for (WORD version = 0; version <= 3; ++version) {
    CS7DeviceProp prop(&device, nullptr);
    Load(prop, Record(version));
    const S7DeviceSettings s = prop.Get();
    EXPECT_EQ(s.port, 1102) << version;
    EXPECT_EQ(s.blockSize, 64) << version;
    EXPECT_EQ(s.linkType, kLinkOp) << version;
    EXPECT_EQ(s.rack, 3) << version;
    EXPECT_EQ(s.slot, 4) << version;
    EXPECT_EQ(s.localTsap, version >= 1 ? 0x1000 : kDefaultTsap) << version;
    EXPECT_EQ(s.remoteTsap, version >= 1 ? 0x2000 : kDefaultTsap) << version;
    EXPECT_EQ(s.mpiId, version >= 2 ? 7 : 0) << version;
    EXPECT_EQ(s.littleEndian, version >= 3) << version;
    const std::vector<BYTE> saved = Saved(prop);
    EXPECT_EQ(saved.size(), Record(3).size()) << version;
    EXPECT_EQ(saved[2], 3) << "saved as version 3";
    CS7DeviceProp reloaded(&device, nullptr);
    Load(reloaded, saved);
    EXPECT_EQ(Saved(reloaded), saved) << version;
  }
}

TEST(S7DeviceSettings, RecordValuesOutsideTheirRangesAreHeldToThem) {
  TestDevice device(u"S7-300");
  std::vector<BYTE> bytes = Record(3);
  bytes[4 + 14] = 9;    // rack
  bytes[4 + 15] = 40;   // slot
  bytes[4 + 20] = 200;  // MPI address
  CS7DeviceProp prop(&device, nullptr);
  Load(prop, bytes);
  EXPECT_EQ(prop.Get().rack, kHighestRack);
  EXPECT_EQ(prop.Get().slot, kHighestSlot);
  EXPECT_EQ(prop.Get().mpiId, kHighestMpiId);
}

TEST(S7DeviceSettings, NetLinkModelsShow216WhereDirectModelsShow32) {
  TestDevice device(u"S7-300");
  CS7DeviceProp prop(&device, nullptr);
  EXPECT_EQ(prop.Get().blockSize, 32);
  device.SetModelName(u"NetLink: S7-300");
  EXPECT_EQ(prop.Get().blockSize, 216);
  EXPECT_EQ(Saved(prop)[4 + 2], 32) << "the record keeps what was stored";
  S7DeviceSettings s = prop.Get();
  s.blockSize = 216;
  prop.Set(s);
  device.SetModelName(u"S7-400");
  EXPECT_EQ(prop.Get().blockSize, 32);
}

TEST(S7DeviceSettings, TheBlockSizeKeepsItsValueWhileTheDeviceIsInUse) {
  TestDevice device(u"S7-300");
  CS7DeviceProp prop(&device, nullptr);
  device.AddRef();
  S7DeviceSettings s = prop.Get();
  s.blockSize = 128;
  s.port = 2000;
  EXPECT_FALSE(prop.Set(s));
  EXPECT_EQ(prop.Get().blockSize, 32);
  EXPECT_EQ(prop.Get().port, 2000);
  device.Release();
  EXPECT_TRUE(prop.Set(s));
  EXPECT_EQ(prop.Get().blockSize, 128);
}

std::u16string SavedXml(CS7DeviceProp& prop) {
  TempFolder dir;
  const kit::test::SavedSettings saved = kit::test::SaveAll(prop, dir);
  return std::u16string(saved.xml.begin(), saved.xml.end());
}

TEST(S7DeviceSettings, EachModelWritesItsOwnElement) {
  struct Case {
    const char16_t* model;
    std::vector<std::u16string_view> holds;
    std::vector<std::u16string_view> lacks;
  };
  const Case kCases[] = {
      {u"S7-200", {u"<S7200>", u"<LocalTSAP>19799</LocalTSAP>", u"<RemoteTSAP>"}, {u"<LinkType>", u"<MPIID>"}},
      {u"S7-300",
       {u"<S7300>", u"<Communications>", u"<LinkType>PC</LinkType>", u"<Rack>0</Rack>", u"<Slot>2</Slot>",
        u"<UseLittleEndianByteOrder>false</UseLittleEndianByteOrder>"},
       {u"<LocalTSAP>", u"<MPIID>", u"BlockSize"}},
      {u"S7-400", {u"<S7400>", u"<LinkType>"}, {}},
      {u"NetLink: S7-300", {u"<NetLinkS7300>", u"<MPIID>0</MPIID>"}, {u"<Rack>"}},
      {u"NetLink: S7-400", {u"<NetLinkS7400>"}, {u"<LinkType>"}},
  };
  for (const Case& c : kCases) {
    TestDevice device(c.model);
    CS7DeviceProp prop(&device, nullptr);
    const std::u16string xml = SavedXml(prop);
    for (const std::u16string_view text : c.holds) EXPECT_NE(xml.find(text), std::u16string::npos);
    for (const std::u16string_view text : c.lacks) EXPECT_EQ(xml.find(text), std::u16string::npos);
  }
}

bool LoadsXml(CS7DeviceProp& prop, const char16_t* body) {
  CXmlFile xml;
  if (!xml.OpenFragment((std::u16string(u"<Device>") + body + u"</Device>").c_str())) return false;
  return prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
}

TEST(S7DeviceSettings, XmlLoadsWithDefaultsForWhatIsMissing) {
  TestDevice device(u"S7-300");
  CS7DeviceProp prop(&device, nullptr);
  ASSERT_TRUE(LoadsXml(prop,
                       u"<S7300><Communications><Port>1200</Port><LinkType>OP</LinkType><Rack>1</Rack><Slot>3</Slot>"
                       u"</Communications><AddressingOptions><UseLittleEndianByteOrder>true</UseLittleEndianByteOrder>"
                       u"</AddressingOptions></S7300>"));
  EXPECT_EQ(prop.Get().port, 1200);
  EXPECT_EQ(prop.Get().linkType, kLinkOp);
  EXPECT_EQ(prop.Get().rack, 1);
  EXPECT_EQ(prop.Get().slot, 3);
  EXPECT_TRUE(prop.Get().littleEndian);

  ASSERT_TRUE(LoadsXml(prop, u"<S7300></S7300>"));
  EXPECT_EQ(prop.Get().port, 102);
  EXPECT_EQ(prop.Get().linkType, kLinkPc);
  EXPECT_EQ(prop.Get().rack, 0);
  EXPECT_EQ(prop.Get().slot, 2);
  EXPECT_FALSE(prop.Get().littleEndian);

  ASSERT_TRUE(LoadsXml(prop, u"<S7300><Communications><Rack>5</Rack></Communications></S7300>"));
  EXPECT_EQ(prop.Get().port, 102) << "a missing child takes its own default";
  EXPECT_EQ(prop.Get().rack, 5);

  EXPECT_FALSE(LoadsXml(prop, u"<S7300><Communications><LinkType>XY</LinkType></Communications></S7300>"));
  EXPECT_FALSE(LoadsXml(prop, u"<S7400></S7400>")) << "another model's element";
  TestDevice unknown(u"S7-1500");
  CS7DeviceProp other(&unknown, nullptr);
  EXPECT_FALSE(LoadsXml(other, u"<S7300></S7300>"));
}

TEST(S7DeviceSettings, TheSummaryShowsTheModelsSettings) {
  TestDevice device(u"S7-300");
  CS7DeviceProp prop(&device, nullptr);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string_view(text),
            u"Port Number: 102\r\nLink Type: PC\r\nCPU Rack Number: 0\r\nCPU Slot Number: 2\r\n\r\nByte Order: Big "
            u"Endian\r\n");
  device.SetModelName(u"S7-200");
  text.Empty();
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string_view(text),
            u"Port Number: 102\r\nLocal TSAP: 0x4d57\r\nRemote TSAP: 0x4d57\r\n\r\nByte Order: Big Endian\r\n");
  device.SetModelName(u"NetLink: S7-400");
  text.Empty();
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string_view(text), u"Port Number: 102\r\nMPI ID: 0\r\n\r\nByte Order: Big Endian\r\n");
}

TEST(S7DeviceSettings, ACopyHasEveryField) {
  TestDevice device(u"S7-200");
  CS7DeviceProp source(&device, nullptr);
  Load(source, Record(3));
  CS7DeviceProp copy(&device, &source);
  EXPECT_EQ(Saved(copy), Saved(source));
}

}  // namespace
}  // namespace nx::s7tcp
