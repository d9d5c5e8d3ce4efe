// The channel and device settings as the module keeps them: records of each version, a channel
// record from before the record had its name, and the XML with its defaults.
#include <gtest/gtest.h>

#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/files/memory_file.h"

namespace nx::omron {
namespace {

using driver_test::DriverHost;
namespace records = tables::records;
using Bytes = std::vector<BYTE>;

class FinsEthSettingsTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE leaves SetUp at once when the module does not start, and gtest then skips the test
  // body, so channel_ and device_ are not used while null.
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"PLC1", u"CS1", 0);
  }
  // Counts over everything the host has logged so far, not per device or per load, so the order of
  // loads and checks within a test matters.
  std::size_t Logged(const std::u16string& part) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(part) != std::u16string::npos; });
  }
  // Returns the record as raw bytes so tests can pin its exact layout. The return code is checked
  // with EXPECT because ASSERT needs a function returning void.
  static Bytes Saved(CCustomProp* prop) {
    CMemFile file;
    EXPECT_EQ(prop->Save(&file), 1);
    return file.Detach();
  }

  std::unique_ptr<DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

// A device record of `version`: request size 1024, TCP, the network bytes 1 to 5.
void WriteDeviceRecord(CMemFile& file, WORD version, WORD requestSize = 1024) {
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, version);
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, requestSize);
  records::Write<DWORD>(&file, 1);
  // Records before version 2 end after four network bytes; the fifth, the destination unit, is
  // left out.
  for (BYTE b = 1; b <= (version > 1 ? 5 : 4); ++b) records::Write<BYTE>(&file, b);
  // Load reads from the current position, which is at the end after the writes.
  file.SeekToBegin();
}

TEST_F(FinsEthSettingsTest, DeviceRecordsOfEachVersion) {
  CMemFile current;
  WriteDeviceRecord(current, 2);
  ASSERT_EQ(device_->CustomProp()->Load(&current), 1);
  // Words are stored low byte first: 1024 is 0x0400, saved as 0, 4 at offsets 6 and 7.
  EXPECT_EQ(Saved(device_->CustomProp()), (Bytes{0, 0, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Logged(u"older version"), 0u);

  // An old record: no destination unit, and the user is told to check the network settings.
  CMemFile old;
  WriteDeviceRecord(old, 0);
  CCustomProp* fresh = channel_->AddDevice(u"PLC2", u"CS1", 1).CustomProp();
  ASSERT_EQ(fresh->Load(&old), 1);
  // Saving writes the current version 2 whatever was loaded, and the missing fifth byte comes out
  // as 0.
  EXPECT_EQ(Saved(fresh), (Bytes{0, 0, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(Logged(u"created with an older version of this driver"), 1u);

  CMemFile large;
  WriteDeviceRecord(large, 2, 4000);
  ASSERT_EQ(device_->CustomProp()->Load(&large), 1);
  const Bytes saved = Saved(device_->CustomProp());
  // A size of 4000 is accepted but lowered to 1984: bytes 0xC0 and 0x07 give 192 + 7 * 256.
  EXPECT_EQ(saved[6] | saved[7] << 8, 1984);
}

TEST_F(FinsEthSettingsTest, AChannelRecordWithoutItsNameKeepsTheDefaultPort) {
  CMemFile named;
  WriteFileString(&named, CString(u"FINS_Ethernet_Channel_Prop"));
  records::Write<WORD>(&named, 0);
  records::Write<WORD>(&named, 0);
  records::Write<WORD>(&named, 9700);
  named.SeekToBegin();
  ASSERT_EQ(channel_->CustomProp()->Load(&named), 1);
  Bytes saved = Saved(channel_->CustomProp());
  // The port is the record's last word, so it is read from the end without counting past the name.
  EXPECT_EQ(saved[saved.size() - 2] | saved[saved.size() - 1] << 8, 9700);

  CMemFile beta;
  records::Write<WORD>(&beta, 0);
  records::Write<WORD>(&beta, 0);
  records::Write<WORD>(&beta, 9700);
  beta.SeekToBegin();
  // A new channel is needed here: the first one already holds 9700, which would hide whether the
  // default is kept.
  auto fresh = host_->AddChannel(u"Channel2").CustomProp();
  ASSERT_EQ(fresh->Load(&beta), 1);
  EXPECT_EQ(beta.GetPosition(), 0u) << "the record is left to what follows";
  EXPECT_EQ(Logged(u"can not be loaded from beta version project file"), 1u);
  saved = Saved(fresh);
  EXPECT_EQ(saved[saved.size() - 2] | saved[saved.size() - 1] << 8, 9600);
}

TEST_F(FinsEthSettingsTest, XmlWithoutNetworkConfigurationHasZeros) {
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(u"<Device><RequestSize>256</RequestSize></Device>"));
  ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  // 256 is saved as 0, 1; the connection type and all five network bytes are absent from the XML
  // and stay 0.
  EXPECT_EQ(Saved(device_->CustomProp()), (Bytes{0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace nx::omron
