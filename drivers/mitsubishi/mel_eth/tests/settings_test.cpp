// The device settings as the module keeps them: the defaults of a new device and of an XML
// device without its communications, the synchronisation in the XML and in records of each
// version, and the summary's lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::mitsubishi {
namespace {

using driver_test::DriverHost;
namespace records = tables::records;

// Loads the driver module for each test and works on a device's CCustomProp directly. The channel
// is never started, so no PLC is needed.
class MelEthSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }

  // Adds a device on every call instead of returning a kept one, so a test that needs the same
  // device again must hold on to the pointer.
  CCustomProp* Device() { return channel_->AddDevice(u"PLC1", u"Q Series", 0).CustomProp(); }

  // Returns false both when the text does not parse as XML and when the module refuses the
  // settings in it, so a false alone does not tell which.
  static bool LoadXml(CCustomProp* prop, const std::u16string& body) {
    CXmlFile xml;
    if (!xml.OpenFragment(body.c_str())) return false;
    return prop->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
  }

  // The settings are private to the module, so the tests read them back through the text it writes
  // about them.
  static std::u16string Summary(CCustomProp* prop) {
    CString text;
    prop->GetSettingsText(text);
    return static_cast<const WCHAR*>(text);
  }

  std::unique_ptr<DriverHost> host_;
  // Belongs to host_ and must not be used after it is gone.
  driver_test::FakeChannel* channel_ = nullptr;
};

bool Has(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

TEST_F(MelEthSettingsTest, ANewDeviceTalksUdpAndAnXmlDeviceWithoutCommunicationsTcp) {
  // The line breaks around the expected text make it match whole lines, and a pair of lines also
  // fixes their order.
  const std::u16string fresh = Summary(Device());
  EXPECT_TRUE(Has(fresh, u"\r\nFirst Word Low: Enabled\r\n")) << text::Utf16ToUtf8(fresh);
  EXPECT_TRUE(Has(fresh, u"\r\nProtocol: UDP\r\nPort Number: 5000\r\n")) << text::Utf16ToUtf8(fresh);
  EXPECT_TRUE(Has(fresh, u"\r\nSynchronization Method: Disabled\r\n"));

  CCustomProp* loaded = channel_->AddDevice(u"PLC2", u"Q Series", 1).CustomProp();
  // The XML sets only the word order, so protocol and port come from the loader's own defaults:
  // TCP/IP on 5001, not the UDP on 5000 of a new device.
  ASSERT_TRUE(LoadXml(loaded, u"<Device><FirstWordLow>false</FirstWordLow></Device>"));
  const std::u16string summary = Summary(loaded);
  EXPECT_TRUE(Has(summary, u"\r\nProtocol: TCP/IP\r\nPort Number: 5001\r\n")) << text::Utf16ToUtf8(summary);
  EXPECT_TRUE(Has(summary, u"First Word Low: Disabled"));
}

// Each case puts one element inside TimeDateSynchronization; those that load must also survive a
// save to a file and a second load.
TEST_F(MelEthSettingsTest, TheSynchronisationInTheXml) {
  struct {
    const char16_t* element;
    bool loads;
    const char16_t* line;
  } kCases[] = {
      {u"<Disabled/>", true, u"\r\nSynchronization Method: Disabled\r\n"},
      {u"<IntervalMinutes>30</IntervalMinutes>", true, u"\r\nSynchronization Interval: 30 (minutes)\r\n"},
      {u"<AbsoluteTime>13:05:00</AbsoluteTime>", true, u"\r\nAbsolute Synchronization Time: 01:05 PM\r\n"},
      {u"<AbsoluteTime>00:30:00</AbsoluteTime>", true, u"\r\nAbsolute Synchronization Time: 12:30 AM\r\n"},
      {u"<AbsoluteTime>12:00:00</AbsoluteTime>", true, u"\r\nAbsolute Synchronization Time: 12:00 PM\r\n"},
      {u"<Hourly/>", false, nullptr},
      {u"<AbsoluteTime>25:00:00</AbsoluteTime>", false, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.element));
    CCustomProp* prop = Device();
    const bool loaded = LoadXml(prop, std::u16string(u"<Device><TimeDateSynchronization>") + c.element +
                                          u"</TimeDateSynchronization></Device>");
    EXPECT_EQ(loaded, c.loads);
    // Refused cases have no expected line, as only the result of the load counts for them.
    if (c.line != nullptr) {
      EXPECT_TRUE(Has(Summary(prop), c.line)) << text::Utf16ToUtf8(Summary(prop));
    }
    if (!c.loads) continue;
    // Saved and loaded again, the settings say the same.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mel_eth_settings_" + std::to_string(::getpid()) + ".xml");
    {
      // The writer is closed and leaves its scope before the same path is opened for reading.
      CXmlFile out;
      ASSERT_TRUE(out.Open(path.u16string().c_str(), IXmlFile::modeWrite, nullptr));
      ASSERT_TRUE(prop->Save(&out, out.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
      out.Close();
    }
    CXmlFile in;
    ASSERT_TRUE(in.Open(path.u16string().c_str(), IXmlFile::modeRead, nullptr));
    // The second load goes into another device, so the values can only have come from the file.
    CCustomProp* again = channel_->AddDevice(u"Again", u"Q Series", 9).CustomProp();
    ASSERT_TRUE(again->Load(&in, in.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    in.Close();
    std::filesystem::remove(path);
    // Compares the summaries, so a setting that the summary leaves out is not covered here.
    EXPECT_EQ(Summary(again), Summary(prop));
  }
}

// A record of version 1: the word order, port, request size, protocol and the interval.
void WriteVersion1(CMemFile& file, DWORD interval) {
  records::Write<WORD>(&file, 0);
  // The version number, at bytes 2 and 3; the last test looks for it at the same place after
  // saving.
  records::Write<WORD>(&file, 1);
  records::Write<BYTE>(&file, 1);
  records::Write<WORD>(&file, 5002);
  records::Write<WORD>(&file, 512);
  records::Write<DWORD>(&file, 1);
  // An interval of 0 stands for no synchronisation in this version.
  records::Write<DWORD>(&file, interval);
  // Writing leaves the position at the end, and Load reads from the current position.
  file.SeekToBegin();
}

TEST_F(MelEthSettingsTest, AVersion1RecordSynchronisesByItsInterval) {
  CMemFile withInterval;
  WriteVersion1(withInterval, 10);
  CCustomProp* prop = Device();
  // Load and Save of a record return 1 on success, not a bool.
  ASSERT_EQ(prop->Load(&withInterval), 1);
  const std::u16string summary = Summary(prop);
  EXPECT_TRUE(Has(summary, u"Synchronization Interval: 10 (minutes)")) << text::Utf16ToUtf8(summary);
  EXPECT_TRUE(Has(summary, u"Protocol: TCP/IP\r\nPort Number: 5002"));

  CMemFile none;
  WriteVersion1(none, 0);
  CCustomProp* disabled = channel_->AddDevice(u"PLC2", u"Q Series", 1).CustomProp();
  ASSERT_EQ(disabled->Load(&none), 1);
  EXPECT_TRUE(Has(Summary(disabled), u"Synchronization Method: Disabled"));
  // Saved as version 2 with the request size 0.
  CMemFile saved;
  ASSERT_EQ(disabled->Save(&saved), 1);
  const std::vector<BYTE> bytes = saved.Detach();
  // Guards the highest index read below, which is 8.
  ASSERT_GE(bytes.size(), 9u);
  EXPECT_EQ(bytes[2], 2);
  // The request size follows two words, the word-order byte and the port: 2 + 2 + 1 + 2 = 7. The
  // low byte comes first. The loaded record had 512 here, so the 0 shows that the old size is not
  // carried over.
  EXPECT_EQ(bytes[7] | bytes[8] << 8, 0);
}

}  // namespace
}  // namespace nx::mitsubishi
