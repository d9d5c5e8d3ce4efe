// The driver module in the test host: its information block and model, the model's old
// name, channels up to the limit, the scan-rate floor and analyst tags at the scan, the
// device ID check, and a driver folder without the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/xml/xml_file.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/bytes/byte_reader.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::snmp {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;

// Each test starts the driver module afresh inside a DriverHost, with one running channel and one
// device, so messages and tags carry the name Channel1.Device1. A test either calls the module's
// entry functions directly, or adds a tag through Scan and reads back the driver's own scan record
// and the host's log. LoadSettings changes the device between scans, so the order of calls within
// a test matters. The last test stands outside the fixture because its host must fail to start.
class SnmpDriverTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests may use channel_ and
  // device_ without a null check.
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(NX_SNMP_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Managed Device", 1);
    host_->StartChannel(*channel_);
  }

  // The device's settings as a project holds them in XML.
  void LoadSettings(const std::u16string& body) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  // The scan record of a read-only tag added to the scan, or null when the driver refused it.
  const CScanTag* Scan(const WCHAR* address, DWORD scanRateMs, DATATYPE type = DATATYPE_DEFAULT) {
    // The tag is made read-only before the driver sees it. For an accepted tag the driver ID is
    // the address of its scan record, so the cast holds only while this test and the module are
    // built with the same CScanTag layout.
    FakeTag& tag = device_->AddTag(u"Tag", address, type, scanRateMs);
    tag.readWrite = 0;
    if (!host_->AddTag(tag)) return nullptr;
    return reinterpret_cast<const CScanTag*>(tag.GetDriverID());
  }

  // Compares the whole line, so a test can require that a message was logged exactly once.
  std::size_t LogCount(const std::u16string& text) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  // Declared before host_, so it is destroyed after it and outlives the driver.
  nx::driver_test::TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(SnmpDriverTest, InformationBlockModelAndOldModelName) {
  std::vector<BYTE> block(kDriverInfoSize);
  // The block's size goes into its first two bytes, low byte first, before the call; the rest
  // stays zero.
  block[0] = static_cast<BYTE>(kDriverInfoSize);
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  ASSERT_NE(host_->Entry().GetDriverInfo(block.data()), 0);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName), u"SNMP");
  EXPECT_EQ(info.dwInterfaceType, 3u);
  EXPECT_EQ(info.dwMaxChannels, 100u);
  EXPECT_EQ(info.dwNumModels, 1u);
  EXPECT_EQ(info.dwFlags, 0xC1188u);
  EXPECT_EQ(info.dwBlockBufferSize, 484u);
  EXPECT_EQ(info.dwDriverID, 3330u);

  // The match ignores case. The old name is no model here and gives -1; only fn_GetNewModelName
  // maps it.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"MANAGED DEVICE"), 0);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"Generic"), -1);
  using NewModelName = const WCHAR* (*)(const WCHAR*);
  const auto newModelName = reinterpret_cast<NewModelName>(dlsym(host_->Module(), "fn_GetNewModelName"));
  ASSERT_NE(newModelName, nullptr);
  EXPECT_EQ(std::u16string(newModelName(u"GENERIC")), u"Managed Device");
  EXPECT_EQ(std::u16string(newModelName(u"generic")), u"Managed Device");
  // This compares pointers, not text: a name that needs no change comes back as the same pointer.
  const WCHAR* kept = u"Managed Device";
  EXPECT_EQ(newModelName(kept), kept);
}

TEST_F(SnmpDriverTest, ScanRatesBelowTheFloorAreRaisedAndTheLockFixesThem) {
  // No settings are loaded yet, so a floor of 1000 ms already applies: 500 is raised to 1000,
  // while 5000 stays.
  const CScanTag* slow = Scan(u"1.3.6.1.2.1.1.3.0", 500);
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->scanRate, 1000u);
  const CScanTag* slower = Scan(u"1.3.6.1.2.1.1.3.0", 5000);
  ASSERT_NE(slower, nullptr);
  EXPECT_EQ(slower->scanRate, 5000u);

  // With the lock the floor is no longer just a minimum: the 5000 asked for comes down to 1000.
  LoadSettings(u"<ScanRate><ScanRateFloor>1000</ScanRateFloor><ScanRateFloorLock>1</ScanRateFloorLock></ScanRate>");
  const CScanTag* locked = Scan(u"1.3.6.1.2.1.1.3.0", 5000);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->scanRate, 1000u);
}

TEST_F(SnmpDriverTest, AnalystTagsNeedTheAnalyst) {
  EXPECT_EQ(Scan(u"NA_BUIN_1", 1000), nullptr);
  EXPECT_EQ(LogCount(u"Network Analyst tags not enabled for device Channel1.Device1"), 1u);
  EXPECT_EQ(Scan(u"3.1.2", 1000), nullptr);
  EXPECT_EQ(LogCount(u"Address '3.1.2' is not valid on device 'Channel1.Device1'."), 1u);

  LoadSettings(
      u"<NetworkAnalyst><NetworkAnalystEnabled>1</NetworkAnalystEnabled>"
      u"<NetworkAnalystNumPorts>8</NetworkAnalystNumPorts></NetworkAnalyst>");
  // With eight ports, port 1 is accepted and port 9, one past the last, is refused.
  EXPECT_NE(Scan(u"NA_BUIN_1", 1000), nullptr);
  EXPECT_EQ(Scan(u"NA_BUIN_9", 1000), nullptr);
}

TEST_F(SnmpDriverTest, AddressAndDeviceIdChecks) {
  CString address(u"1.3.6.1. 2.1.1.3.0(pv)");
  int type = DATATYPE_DEFAULT;
  int access = 1;
  // Here 0 means valid, whereas IsDeviceIDValid answers nonzero for a valid ID. Address, type and
  // access are also outputs: the blank goes, the suffix turns upper case, the default type becomes
  // DWORD and access 1 becomes 0.
  EXPECT_EQ(host_->Entry().IsAddressValid(device_, address, type, access, false, false), 0);
  EXPECT_EQ(std::u16string(address), u"1.3.6.1.2.1.1.3.0(PV)");
  EXPECT_EQ(type, DATATYPE_DWORD);
  EXPECT_EQ(access, 0);

  struct Case {
    const char16_t* id;
    bool valid;
  };
  const Case kCases[] = {{u"192.168.1.20", true},
                         {u"  10.0.0.7  ", true},
                         {u"agent.example.test", true},
                         {u"300.1.1.1", true},
                         {u"192.168.1.0", false},
                         {u"192.168.1.255", false},
                         {u"", false},
                         {u"10.0.0", true},
                         {u"1000.0.0.1", true}};
  for (const Case& c : kCases) {
    CString id(c.id);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, u"Managed Device", id, nullptr) != 0, c.valid)
        << nx::text::Utf16ToUtf8(c.id);
  }

  // A refusal says what a valid ID is; a new device's default ID is one.
  CString refused(u"192.168.1.255");
  CString why;
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, u"Managed Device", refused, &why), 0);
  EXPECT_EQ(std::u16string(why),
            u"'192.168.1.255' is not a valid SNMP device ID. Type the agent's IPv4 address, such as 192.168.1.20 "
            u"(its last number neither 0 nor 255), or its host name.");
  CModelInfo model;
  ASSERT_NE(host_->Entry().GetModelInfo(0, &model), 0);
  CString byDefault(model.GetDefStringID());
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, u"Managed Device", byDefault, &why), 1)
      << nx::text::Utf16ToUtf8(std::u16string(byDefault));
}

TEST_F(SnmpDriverTest, ChannelsUpToTheLimitAndAFreedSlotTakenAgain) {
  // The fixture's channel counts towards the limit, so the loop adds 99 more, Channel2 to
  // Channel100.
  std::vector<FakeChannel*> channels{channel_};
  for (int i = 1; i < 100; ++i) {
    FakeChannel& channel = host_->AddChannel(nx::text::Utf8ToUtf16("Channel" + std::to_string(i + 1)).c_str());
    host_->StartChannel(channel);
    channels.push_back(&channel);
  }
  FakeChannel& extra = host_->AddChannel(u"Channel101");
  // Adding the 101st channel succeeds; only starting it throws. After one stop the same channel
  // object starts.
  EXPECT_ANY_THROW(host_->StartChannel(extra));
  host_->StopChannel(*channels[37]);
  EXPECT_NO_THROW(host_->StartChannel(extra));
}

TEST_F(SnmpDriverTest, AVersion2RecordTakesTheFloorFromTheRegistry) {
  // Set after the host has started but before the record is loaded, so the 750 must be read later
  // than the driver's start.
  registry_.SetDriverDword(u"SNMP", u"ScanRateFloor", 750);
  CMemFile file;
  const auto dword = [&](DWORD v) { file.Write(&v, 4); };
  // A text is its character count, then its UTF-16 units without a terminator: "public" takes 4 +
  // 12 bytes, an empty text just the 4 of its count.
  const auto text = [&](const std::u16string& t) {
    dword(static_cast<DWORD>(t.size()));
    file.Write(t.data(), static_cast<UINT>(t.size() * 2));
  };
  // The second word is the record's version. What follows has no field names, so order and width
  // alone give each value its meaning.
  const WORD header[2] = {0, 2};
  file.Write(header, 4);
  for (DWORD v : {1u, 161u, 1u}) dword(v);
  text(u"public");
  dword(25);
  dword(1);
  const BYTE separator = ';';
  // A single byte, not a DWORD: it ends at offset 41, and the fields after it follow without
  // padding.
  file.Write(&separator, 1);
  for (DWORD v : {1u, 162u, 1u}) dword(v);
  text(u"");
  dword(10);
  dword(10);
  dword(0);
  text(u"");
  text(u"");
  dword(0);
  dword(0);
  text(u"");
  dword(1);
  std::vector<BYTE> bytes = file.Detach();
  // A second file over the same bytes reads from the start; the vector stays alive until the load
  // is done.
  CMemFile record(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(device_->CustomProp()->Load(&record), 1);
  CString summary;
  device_->CustomProp()->GetSettingsText(summary);
  EXPECT_NE(std::u16string(summary).find(u"Scan Rate Floor: 750 milliseconds (unlocked)"), std::u16string::npos);
}

TEST(SnmpDriverFolder, AFolderWithoutTheLibraryFailsTheStartWith1004) {
  nx::driver_test::TestRegistry registry;
  // Declared before the host, so the folder is still there when the host is destroyed.
  test::SnmpTestFolder folder(false);
  const std::string module = folder.Path() + "/drv_snmp_u.dll";
  // The module is copied into this folder so that it runs from a place without the library.
  std::filesystem::copy_file(nx::text::Utf16ToUtf8(NX_SNMP_MODULE), module);
  DriverHost host(nx::text::Utf8ToUtf16(module).c_str());
  EXPECT_FALSE(host.Start());
  EXPECT_EQ(host.Log().CountIf([](const LogLine& line) { return line.text == u"Driver failed to initialize."; }), 1u);
}

}  // namespace
}  // namespace nx::snmp
