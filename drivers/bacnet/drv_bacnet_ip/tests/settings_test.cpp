// The channel and device settings records: their binary records of every version, the
// summaries, and what a record does while its owner's tags are processed.
#include <gtest/gtest.h>

#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::bacnet {
namespace {

// Bare channel for a settings record to belong to. The tests call its AddRef and Release directly
// to put the channel in use and take it out again.
class TestChannel final : public CChannel {
 public:
  TestChannel() : CChannel(false, kChannelRecordVersion) {}
};

class TestDevice final : public CDevice {
 public:
  TestDevice() : CDevice(false, kDeviceRecordVersion) {}
};

// Little-endian record bytes.
struct Record {
  std::vector<BYTE> bytes;
  // Low byte first: 47808 (0xBAC0) goes in as C0 BA. Bits above the lowest 16 are dropped without
  // notice, so wider values need U32.
  Record& U16(unsigned v) {
    bytes.push_back(static_cast<BYTE>(v));
    bytes.push_back(static_cast<BYTE>(v >> 8));
    return *this;
  }
  // Low half first, so 0x0A000002 becomes 02 00 00 0A.
  Record& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
};

std::vector<BYTE> Saved(CCustomProp& prop) {
  CMemFile file;
  EXPECT_EQ(prop.Save(&file), 1);
  return file.Detach();
}

// The position check holds the record to reading its bytes to the end, also when it keeps none of
// the values; otherwise whatever follows it in a file would be read from the wrong place. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void Load(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), bytes.size());
}

CString Summary(CCustomProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return text;
}

TEST(BacnetChannelProp, SummaryOfEachForm) {
  TestChannel channel;
  CBacnetChannelProp prop(&channel, nullptr);
  // Without foreign device registration the lines for the BBMD address and the time to live are
  // left out.
  EXPECT_EQ(Summary(prop),
            CString(u"\r\nPort: 47808 (0xBAC0)\r\nNetwork number: 1\r\n\r\nRegister as Foreign Device: No\r\n"));

  BacnetChannelSettings s;
  // Port 80 is 0x50: the hexadecimal form is padded with blanks to four places, hence "0x  50"
  // below.
  s.udpPort = 80;
  s.networkNumber = 7;
  s.foreignDevice = true;
  // The address holds its first octet in the highest byte: C0 A8 01 05 reads 192.168.1.5.
  s.bbmdAddress = 0xC0A80105;
  s.timeToLive = 120;
  ASSERT_TRUE(prop.Set(s));
  EXPECT_EQ(Summary(prop), CString(u"\r\nPort: 80 (0x  50)\r\nNetwork number: 7\r\n\r\nRegister as Foreign Device: "
                                   u"Yes\r\nRemote BBMD IP: 192.168.1.5\r\nTime To Live: 120 sec\r\n"));
}

TEST(BacnetChannelProp, RecordsOfBothVersions) {
  TestChannel channel;
  CBacnetChannelProp prop(&channel, nullptr);
  // After the version word come port, network number, foreign device flag, BBMD address and time
  // to live; the flag and the address take 32 bits each, the others 16.
  EXPECT_EQ(Saved(prop), Record().U16(0).U16(1).U16(47808).U16(1).U32(0).U32(0).U16(60).bytes);

  // Version 0 holds port and network number; the registration keeps its defaults, and the
  // record saved again is version 1.
  CBacnetChannelProp old(&channel, nullptr);
  Load(old, Record().U16(0).U16(0).U16(47809).U16(5).bytes);
  EXPECT_EQ(old.Get().udpPort, 47809);
  EXPECT_EQ(old.Get().networkNumber, 5);
  EXPECT_FALSE(old.Get().foreignDevice);
  EXPECT_EQ(old.Get().bbmdAddress, 0u);
  EXPECT_EQ(old.Get().timeToLive, 60);
  EXPECT_EQ(Saved(old), Record().U16(0).U16(1).U16(47809).U16(5).U32(0).U32(0).U16(60).bytes);

  // Values outside the settings' ranges are brought inside where they are loaded.
  CBacnetChannelProp outside(&channel, nullptr);
  // Port 0 becomes 1, network 65535 (the global broadcast number in BACnet) becomes 65534, and a
  // time to live of 5 becomes 10. The load itself succeeds.
  Load(outside, Record().U16(0).U16(1).U16(0).U16(65535).U32(1).U32(0x0A000001).U16(5).bytes);
  EXPECT_EQ(outside.Get().udpPort, 1);
  EXPECT_EQ(outside.Get().networkNumber, 65534);
  EXPECT_EQ(outside.Get().timeToLive, 10);

  // A short record fails the load.
  CBacnetChannelProp shortOne(&channel, nullptr);
  // Cut off behind the port: 6 bytes, where a version 1 record has 18.
  std::vector<BYTE> cut = Record().U16(0).U16(1).U16(47808).bytes;
  CMemFile file(cut.data(), static_cast<UINT>(cut.size()));
  EXPECT_ANY_THROW(shortOne.Load(&file));
}

TEST(BacnetChannelProp, InUseKeepsTheLiveSettings) {
  TestChannel channel;
  CBacnetChannelProp prop(&channel, nullptr);
  BacnetChannelSettings same = prop.Get();
  // Setting equal values succeeds but counts as no change.
  EXPECT_TRUE(prop.Set(same));
  EXPECT_FALSE(prop.IsModified()) << "the same port does not mark the project modified";

  // A reference on the channel is what makes it "in use"; from here to the Release a changed port
  // is refused.
  channel.AddRef();
  BacnetChannelSettings changed = same;
  changed.udpPort = 47900;
  EXPECT_FALSE(prop.Set(changed));
  EXPECT_EQ(prop.Get().udpPort, 47808);
  // A load reads the record and keeps what the channel runs with.
  Load(prop, Record().U16(0).U16(1).U16(47901).U16(9).U32(1).U32(7).U16(30).bytes);
  EXPECT_EQ(prop.Get().udpPort, 47808);
  EXPECT_EQ(prop.Get().networkNumber, 1);
  EXPECT_FALSE(prop.Get().foreignDevice);
  // Once the reference is gone, the very change refused above is accepted and marks the record
  // modified.
  channel.Release();

  EXPECT_TRUE(prop.Set(changed));
  EXPECT_EQ(prop.Get().udpPort, 47900);
  EXPECT_TRUE(prop.IsModified());
}

// Builds a device record as the given version wrote it. Versions only append: 0 has ten fields, 1
// adds four for discovery, 2 the discovery scope, 3 the import method and the import file, stored
// as a character count and its UTF-16 units.
std::vector<BYTE> DeviceRecord(WORD version, const std::u16string& file = {}) {
  Record r;
  r.U16(0).U16(version);
  // In order: segments code, window, APDU code, items per request, priority, COV mode, cancel on
  // shutdown, resubscription interval, object types and generation options. The values checked
  // later differ from the defaults, so a field that was skipped or misplaced shows.
  for (const std::uint32_t v : {2u, 4u, 3u, 8u, 9u, 1u, 0u, 120u, 0x7u, 0x5u}) r.U32(v);
  if (version >= 1) r.U32(0).U32(0x0A000002).U32(5).U32(0);
  if (version >= 2) r.U32(1);
  if (version >= 3) {
    r.U32(1).U32(static_cast<std::uint32_t>(file.size()));
    for (const char16_t c : file) r.U16(c);
  }
  return r.bytes;
}

TEST(BacnetDeviceProp, RecordsOfEveryVersion) {
  TestDevice device;
  CBacnetDeviceProp prop(&device, nullptr);
  Record fresh;
  fresh.U16(0).U16(3);
  // The defaults, grouped as the versions added them: ten, four, one and two fields. 0x1B sets
  // bits 0, 1, 3 and 4, the analog and binary inputs and outputs; the last 0 is the character
  // count of an empty import file.
  for (const std::uint32_t v : {0u, 1u, 5u, 16u, 8u, 0u, 1u, 60u, 0x1Bu, 0u, 1u, 0xFFFFFFFFu, 5u, 0u, 0u, 0u, 0u}) {
    fresh.U32(v);
  }
  EXPECT_EQ(Saved(prop), fresh.bytes);

  // Version 2 keeps the import method "Device" and an empty import file.
  CBacnetDeviceProp v2(&device, nullptr);
  Load(v2, DeviceRecord(2));
  const BacnetDeviceSettings s = v2.Get();
  EXPECT_EQ(s.maxSegmentsCode, 2u);
  EXPECT_EQ(s.maxWindowSize, 4u);
  EXPECT_EQ(s.maxItemsPerRequest, 8u);
  EXPECT_EQ(s.commandPriority, 9u);
  EXPECT_EQ(s.covMode, CovMode::Confirmed);
  EXPECT_FALSE(s.cancelCovOnShutdown);
  EXPECT_EQ(s.covResubscriptionInterval, 120u);
  EXPECT_FALSE(s.discover);
  EXPECT_EQ(s.deviceAddress, 0x0A000002u);
  EXPECT_EQ(s.discoveryScope, DiscoveryScope::Global);
  EXPECT_EQ(s.importMethod, ImportMethod::Device);
  EXPECT_TRUE(s.importFile.empty());

  // Version 3 with an import file, saved and loaded again.
  BacnetDeviceSettings withFile = s;
  withFile.importMethod = ImportMethod::CsvFile;
  withFile.importFile = u"/data/ahu 1.csv";
  ASSERT_TRUE(v2.Set(withFile));
  CBacnetDeviceProp again(&device, nullptr);
  Load(again, Saved(v2));
  EXPECT_EQ(again.Get(), withFile);

  // A count above 65535, or fewer characters than announced, fails the load.
  for (const auto& bad : {Record().U32(0x10000).bytes, Record().U32(4).U16('a').bytes}) {
    std::vector<BYTE> bytes = Saved(prop);
    // The last four bytes of the default record are the import file's character count. Each bad
    // ending replaces them: first a count of 65536, then a count of 4 with a single character
    // behind it.
    bytes.resize(bytes.size() - 4);
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    CBacnetDeviceProp broken(&device, nullptr);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_ANY_THROW(broken.Load(&file));
  }
}

TEST(BacnetDeviceProp, LoadWhileInUseKeepsTheLiveSettings) {
  TestDevice device;
  CBacnetDeviceProp prop(&device, nullptr);
  device.AddRef();
  // Load also checks that the whole record was read, though none of its values may reach the
  // settings in use.
  Load(prop, DeviceRecord(2));
  EXPECT_EQ(prop.Get(), BacnetDeviceSettings{});
  device.Release();
}

TEST(BacnetDeviceProp, SummaryFollowsTheSettings) {
  TestDevice device;
  CBacnetDeviceProp prop(&device, nullptr);
  EXPECT_EQ(Summary(prop), CString(u"\r\nMax segments accepted: Unspecified\r\n"
                                   u"Max window size accepted: 1\r\n"
                                   u"Max APDU length accepted: 1476\r\n"
                                   u"Max items per request: 16\r\n"
                                   u"\r\nCommand priority: 8\r\n"
                                   u"\r\nCOV mode: Unacknowledged\r\n"
                                   u"Cancel COV subscriptions on shutdown\r\n"
                                   u"COV resubscription interval: 60 (sec)\r\n"
                                   u"\r\nImport method: Device\r\n"
                                   u"Import file: ''\r\n"
                                   u"Import objects:\r\n"
                                   u"  Analog Inputs\r\n"
                                   u"  Analog Outputs\r\n"
                                   u"  Binary Inputs\r\n"
                                   u"  Binary Outputs\r\n"
                                   u"Generate tags for all properties\r\n"
                                   u"Generate tags with default access\r\n"
                                   u"Use generic group names.\r\n"
                                   u"\r\nDiscover device using Who-Is/I-Am: Yes\r\n"
                                   u"Scope: Local\r\n"));

  BacnetDeviceSettings s;
  s.maxSegmentsCode = 7;
  s.maxApduCode = 3;
  // Without COV the lines on cancelling and resubscribing disappear from the summary.
  s.covMode = CovMode::None;
  s.importMethod = ImportMethod::CsvFile;
  s.importFile = u"C:\\ahu.csv";
  // The bit number is the BACnet object type. The summary does not list in bit order: Averaging,
  // bit 18, stands between Analog Values, bit 2, and Binary Inputs, bit 3.
  s.importObjectTypes = (1u << 18) | (1u << 2) | (1u << 3);
  s.generationOptions = kRequiredPropertiesOnly | kReadWriteWhereAllowed | kObjectNamesAsGroups;
  // With discovery off, the summary gives the device's fixed IP address in place of the scope.
  s.discover = false;
  s.deviceAddress = 0xC0A8010A;
  ASSERT_TRUE(prop.Set(s));
  EXPECT_EQ(Summary(prop), CString(u"\r\nMax segments accepted: Unlimited\r\n"
                                   u"Max window size accepted: 1\r\n"
                                   u"Max APDU length accepted: 480\r\n"
                                   u"Max items per request: 16\r\n"
                                   u"\r\nCommand priority: 8\r\n"
                                   u"\r\nCOV mode: None\r\n"
                                   u"\r\nImport method: Cimetrics csv file\r\n"
                                   u"Import file: 'C:\\ahu.csv'\r\n"
                                   u"Import objects:\r\n"
                                   u"  Analog Values\r\n"
                                   u"  Averaging\r\n"
                                   u"  Binary Inputs\r\n"
                                   u"Generate tags for required properties only\r\n"
                                   u"Generate tags as Read/Write if allowed\r\n"
                                   u"Use object names for group names.\r\n"
                                   u"\r\nDiscover device: No\r\n"
                                   u"IP: 192.168.1.10\r\n"));

  // With no object type chosen the heading stays, with the generation lines directly below it.
  s.importObjectTypes = 0;
  ASSERT_TRUE(prop.Set(s));
  const CString none = Summary(prop);
  EXPECT_NE(std::u16string_view(none).find(u"Import objects:\r\nGenerate tags"), std::u16string_view::npos);
}

// An XML project keeps no BACnet settings: the element saved is empty, and a record loaded from
// one keeps what it had.
TEST(BacnetSettings, XmlProjectsKeepNone) {
  TestChannel channel;
  TestDevice device;
  CBacnetChannelProp channelProp(&channel, nullptr);
  CBacnetDeviceProp deviceProp(&device, nullptr);
  BacnetChannelSettings port;
  // Both records get a value other than the default, so an empty element cannot come from having
  // nothing to save.
  port.udpPort = 47900;
  ASSERT_TRUE(channelProp.Set(port));
  BacnetDeviceSettings priority;
  priority.commandPriority = 3;
  ASSERT_TRUE(deviceProp.Set(priority));
  TempFolder folder;
  // The casts give both pointers one type, which the braced list needs.
  for (CCustomProp* prop : {static_cast<CCustomProp*>(&channelProp), static_cast<CCustomProp*>(&deviceProp)}) {
    const std::string xml = kit::test::SaveAll(*prop, folder).xml;
    EXPECT_EQ(xml.find("<Device>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Device/>"), std::string::npos) << xml;
  }

  CBacnetChannelProp freshChannel(&channel, nullptr);
  // Elements named like settings are ignored as well: the port stays at its default, not 1.
  kit::test::LoadDeviceXml(freshChannel, u"<UdpPort>1</UdpPort><NetworkNumber>9</NetworkNumber>");
  EXPECT_EQ(freshChannel.Get().udpPort, BacnetChannelSettings::kDefaultPort);
  // An empty element does not reset a record either; the port set above remains.
  kit::test::LoadDeviceXml(channelProp, u"");
  EXPECT_EQ(channelProp.Get().udpPort, 47900);
  CBacnetDeviceProp freshDevice(&device, nullptr);
  kit::test::LoadDeviceXml(freshDevice, u"<CommandPriority>2</CommandPriority>");
  EXPECT_EQ(freshDevice.Get(), BacnetDeviceSettings{});
}

TEST(BacnetDeviceProp, ApduLengths) {
  // Code 5 is the largest length; code 6, which BACnet leaves reserved, gives 0.
  constexpr std::uint32_t kWant[] = {50, 128, 206, 480, 1024, 1476, 0};
  for (std::uint32_t code = 0; code < 7; ++code) EXPECT_EQ(ApduLengthFromCode(code), kWant[code]) << code;
}

}  // namespace
}  // namespace nx::bacnet
