// The device's settings: the record of each version, a load while the device is in use, the XML
// and its defaults, the summary and the server's record.
#include "drivers/mitsubishi/mel_ser/device_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/contract/device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::mitsubishi {
namespace {

using kit::test::LoadDeviceXml;

class TestDevice final : public CDevice {
 public:
  TestDevice() : CDevice(false, kDeviceRecordVersion) {}
};

// Builds the bytes of a saved record field by field. Each method returns the record itself, so a
// layout reads as one chain in file order.
struct Record {
  std::vector<BYTE> bytes;
  Record& U8(unsigned v) {
    bytes.push_back(static_cast<BYTE>(v));
    return *this;
  }
  // Low byte first: 0x1234 is stored as 34 12. U8 drops whatever lies above 8 bits, so a value
  // over 0xFFFF would lose its upper part here.
  Record& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
  Record& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
};

// Takes the bytes by value because the memory file works on a writable buffer that must outlive
// the load. The position check proves that the load consumed the record exactly, since a field too
// few or too many would shift whatever follows it in a project file.
void Load(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), bytes.size());
}

// The second 16-bit field is the version. Version 1 follows it with the first-word-low byte and
// two 32-bit numbers, network then PC, 13 bytes in total; version 0 ends after the byte, at 5.
TEST(MelSerialDeviceProp, RecordsOfEachVersion) {
  TestDevice device;
  CMelSerialDeviceProp prop(&device, nullptr);
  Load(prop, Record().U16(0).U16(1).U8(0).U32(7).U32(3).bytes);
  EXPECT_EQ(prop.GetNetworkNumber(), 7);
  EXPECT_EQ(prop.GetPCNumber(), 3);
  EXPECT_FALSE(prop.GetFirstWordLow());

  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  EXPECT_EQ(saved.Detach(), Record().U16(0).U16(1).U8(0).U32(7).U32(3).bytes);

  // Version 0 holds first word low alone: the route is the local one.
  CMelSerialDeviceProp old(&device, nullptr);
  // Values other than the defaults, so the 0 and 255 expected below can come only from the load
  // resetting the route.
  old.SetNetworkNumber(9);
  old.SetPCNumber(9);
  Load(old, Record().U16(0).U16(0).U8(1).bytes);
  EXPECT_EQ(old.GetNetworkNumber(), 0);
  EXPECT_EQ(old.GetPCNumber(), 255);
  EXPECT_TRUE(old.GetFirstWordLow());
  EXPECT_EQ(old.GetVersion(), CMelSerialDeviceProp::kVersion);
}

TEST(MelSerialDeviceProp, FirstWordLowStaysWhileTheDeviceIsInUse) {
  TestDevice device;
  CMelSerialDeviceProp prop(&device, nullptr);
  // The reference puts the device in use. From here until the release the setter leaves the flag
  // alone, and a load still reads past its byte and takes the network and PC numbers behind it.
  device.AddRef();
  prop.SetFirstWordLow(false);
  EXPECT_TRUE(prop.GetFirstWordLow());
  Load(prop, Record().U16(0).U16(1).U8(0).U32(2).U32(4).bytes);
  EXPECT_TRUE(prop.GetFirstWordLow());
  EXPECT_EQ(prop.GetNetworkNumber(), 2);
  EXPECT_EQ(prop.GetPCNumber(), 4);
  device.Release();
  prop.SetFirstWordLow(false);
  EXPECT_FALSE(prop.GetFirstWordLow());
}

TEST(MelSerialDeviceProp, XmlAndItsDefaults) {
  struct Case {
    const char16_t* body;
    int network;
    int pc;
    bool firstWordLow;
  };
  const Case cases[] = {
      {u"", 0, 255, true},
      {u"<Bridging/><FirstWordLow>false</FirstWordLow>", 0, 255, false},
      {u"<Bridging><NetworkNumber>12</NetworkNumber></Bridging>", 12, 255, true},
      {u"<Bridging><NetworkNumber>1</NetworkNumber><PCNumber>64</PCNumber></Bridging>", 1, 64, true},
  };
  for (const Case& c : cases) {
    CMelSerialDeviceProp prop(nullptr, nullptr);
    // Each setting starts out different from what the row expects, so a default counts as applied
    // only if the load really writes it when its element is absent.
    prop.SetNetworkNumber(99);
    prop.SetPCNumber(99);
    prop.SetFirstWordLow(!c.firstWordLow);
    LoadDeviceXml(prop, c.body);
    EXPECT_EQ(prop.GetNetworkNumber(), c.network);
    EXPECT_EQ(prop.GetPCNumber(), c.pc);
    EXPECT_EQ(prop.GetFirstWordLow(), c.firstWordLow);
  }
}

TEST(MelSerialDeviceProp, SummaryCopiesAndTheServerRecord) {
  CMelSerialDeviceProp prop(nullptr, nullptr);
  prop.SetNetworkNumber(3);
  prop.SetFirstWordLow(false);
  EXPECT_TRUE(prop.IsModified());
  // The second constructor argument is the source of the copy; the summary below shows the changed
  // network number and flag together with the untouched PC number 255.
  CMelSerialDeviceProp copy(nullptr, &prop);
  CString text;
  copy.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nNetwork Number: 3\r\nPC Number: 255\r\nFirst Word Low: Disabled\r\n");

  // Eleven 32-bit fields, of which the last, at byte 40, carries the flag. Both values are applied
  // in turn, so neither result can be left over from before.
  std::vector<BYTE> record(11 * 4, 0);
  record[10 * 4] = 1;
  copy.ApplySettingsRecord(nx::bytes::ByteReader(record.data(), record.size()));
  EXPECT_TRUE(copy.GetFirstWordLow());
  record[10 * 4] = 0;
  copy.ApplySettingsRecord(nx::bytes::ByteReader(record.data(), record.size()));
  EXPECT_FALSE(copy.GetFirstWordLow());
  // Without a property object the settings fall back to their defaults, where the first word is
  // the low one.
  EXPECT_TRUE(SerialSettingsOf(nullptr).firstWordLow);
}

}  // namespace
}  // namespace nx::mitsubishi
