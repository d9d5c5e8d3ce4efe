// The EBC device settings as the server has them through the module: a new base controller and
// a new GS drive with their summaries, records of version 1 and of version 0 (whose ports follow
// the model), a record of another name, the watchdog and the ports in XML and their defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/contract/custom_prop.h"
#include "common/tables/file_string.h"
#include "common/xml/xml_file.h"
#include "drivers/adkoyo/common/tests/settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::ebc {
namespace {

using driver_test::DriverHost;
using driver_test::FakeDevice;

// Fixture for the settings tests: a fresh host with one channel for each test. The channel is
// never started, so the settings are loaded, saved and summarised without a scan or any traffic to
// a device.
class EbcDevicePropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    // A fatal failure in SetUp keeps the test body from running, so no test reaches channel_ while
    // it is still null.
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }
  void TearDown() override { host_.reset(); }

  // Name and id are fixed, so a test calls this once and adds its further devices through channel_
  // with other names or ids. The check is not fatal: the test goes on after a null property.
  FakeDevice& Device(const WCHAR* model) {
    FakeDevice& device = channel_->AddDevice(u"Device1", model, 0);
    EXPECT_NE(device.CustomProp(), nullptr);
    return device;
  }
  // Copies the text into a std::u16string, so that the comparisons cover every character, blank
  // lines and the final line break included.
  static std::u16string Summary(CCustomProp& prop) {
    CString text;
    prop.GetSettingsText(text);
    return static_cast<const WCHAR*>(text);
  }
  // The settings a device of `model` holds after loading `body` within its Device element, as
  // the XML it then saves.
  static std::string Reloaded(FakeDevice& device, const std::u16string& body) {
    CXmlFile xml;
    // The wrapper element means that an empty body still loads an element, one with no settings in
    // it.
    EXPECT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
    EXPECT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    // Saving after the load shows the values in effect, including those the body left out.
    return adkoyo::testing::SavedXml(*device.CustomProp());
  }

  std::unique_ptr<DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
};

TEST_F(EbcDevicePropTest, NewDevicesAndTheirSummaries) {
  FakeDevice& base = Device(u"H2");
  EXPECT_EQ(Summary(*base.CustomProp()), u"\r\nLink Watchdog: Disabled\r\n\r\nCommunications Port: 28784\r\n");
  FakeDevice& drive = channel_->AddDevice(u"Drive1", u"GS1 Drive", 1);
  // The body names no ports, so the 502 and 28784 in the summary below come from the drive's
  // model.
  Reloaded(drive, u"<LinkWatchDog><Timeout>500</Timeout></LinkWatchDog>");
  // A drive never sets the watchdog, yet its stored time-out is shown as it is.
  EXPECT_EQ(Summary(*drive.CustomProp()),
            u"\r\nLink Watchdog: Enabled\r\nWatchdog Timeout: 500 msec.\r\n\r\nCommunications Port: 502\r\n"
            u"Auto Tag Database Generation Port: 28784\r\n");
}

// Each expected text is only a part of the saved XML, so a row pins one setting and some stop
// before the closing tag. The first two rows load the same empty body and check different parts of
// the result.
TEST_F(EbcDevicePropTest, TheXmlOfTheWatchdogAndThePorts) {
  const struct {
    const WCHAR* model;
    const char16_t* body;
    const char* saved;  // what the device saves afterwards
  } kCases[] = {
      {u"H2", u"", "<LinkWatchDog><Disabled/></LinkWatchDog>"},
      {u"H2", u"", "<NonGSDevice><CommunicationsPort>28784</CommunicationsPort></NonGSDevice>"},
      {u"H2", u"<LinkWatchDog><Timeout>500</Timeout></LinkWatchDog>", "<LinkWatchDog><Timeout>500</Timeout>"},
      {u"H4", u"<LinkWatchDog><Disabled/></LinkWatchDog>", "<LinkWatchDog><Disabled/></LinkWatchDog>"},
      {u"H2",
       u"<CommunicationSettings><NonGSDevice><CommunicationsPort>1234</CommunicationsPort></NonGSDevice>"
       u"</CommunicationSettings>",
       "<CommunicationsPort>1234</CommunicationsPort>"},
      {u"H2", u"<CommunicationSettings><NonGSDevice/></CommunicationSettings>",
       "<CommunicationsPort>28784</CommunicationsPort>"},
      {u"GS2 Drive", u"",
       "<GSDevice><CommunicationsPort>502</CommunicationsPort>"
       "<AutoTagDatabaseGenerationPort>28784</AutoTagDatabaseGenerationPort></GSDevice>"},
      {u"GS2 Drive", u"<CommunicationSettings><GSDevice/></CommunicationSettings>",
       "<CommunicationsPort>502</CommunicationsPort>"},
      {u"DURApulse (GS3) Drive",
       u"<CommunicationSettings><GSDevice><CommunicationsPort>503</CommunicationsPort>"
       u"<AutoTagDatabaseGenerationPort>28785</AutoTagDatabaseGenerationPort></GSDevice></CommunicationSettings>",
       "<CommunicationsPort>503</CommunicationsPort><AutoTagDatabaseGenerationPort>28785"},
  };
  int id = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.saved));
    // Each row gets a new device with its own id, 0 to 8, so no setting loaded by one row is still
    // there for the next.
    FakeDevice& device = channel_->AddDevice(u"Device", c.model, id++);
    const std::string saved = Reloaded(device, c.body);
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
  }
}

TEST_F(EbcDevicePropTest, RecordsOfBothVersionsAndOfAnotherName) {
  FakeDevice& base = Device(u"H2");
  CXmlFile xml;
  // The values 700 and 1234 both differ from the defaults of an H2 (watchdog disabled, port
  // 28784), so a copy that merely kept its defaults would fail the comparison of summaries.
  ASSERT_TRUE(xml.OpenFragment(
      u"<Device><LinkWatchDog><Timeout>700</Timeout></LinkWatchDog><CommunicationSettings><NonGSDevice>"
      u"<CommunicationsPort>1234</CommunicationsPort></NonGSDevice></CommunicationSettings></Device>"));
  ASSERT_TRUE(base.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  CMemFile file;
  ASSERT_EQ(base.CustomProp()->Save(&file), 1);
  // Writing leaves the position at the end of the record, and the load reads from the current
  // position.
  file.SeekToBegin();
  FakeDevice& copy = channel_->AddDevice(u"Copy", u"H2", 1);
  ASSERT_EQ(copy.CustomProp()->Load(&file), 1);
  // The load must consume exactly what the save wrote; a field missing on either side would show
  // here.
  EXPECT_EQ(file.GetPosition(), file.GetLength());
  EXPECT_EQ(Summary(*copy.CustomProp()), Summary(*base.CustomProp()));

  // Version 0 holds the watchdog alone; the ports are those of the device's model.
  for (const WCHAR* model : {u"H2", u"GS1 Drive"}) {
    CMemFile old;
    // The old record is built by hand, in the order the load reads it: the name, two 16-bit header
    // words, then two 32-bit watchdog values. The second of these, 90, is the time-out expected in
    // the summary.
    WriteFileString(&old, CString(u"ebc_device_prop"));
    const WORD header[2] = {0, 0};
    old.Write(header, sizeof header);
    const std::uint32_t watchdog[2] = {1, 90};
    old.Write(watchdog, sizeof watchdog);
    old.SeekToBegin();
    FakeDevice& device = channel_->AddDevice(u"Old", model, 2);
    ASSERT_EQ(device.CustomProp()->Load(&old), 1);
    EXPECT_EQ(old.GetPosition(), old.GetLength());
    // The property reports version 1 even though the record it has just read was of version 0.
    EXPECT_EQ(device.CustomProp()->GetVersion(), 1);
    const std::u16string summary = Summary(*device.CustomProp());
    EXPECT_NE(summary.find(u"Watchdog Timeout: 90 msec."), std::u16string::npos);
    // The first letter tells the two models of this loop apart; a drive such as the DURApulse
    // (GS3) would be taken for a base controller.
    const bool gs = model[0] == u'G';
    EXPECT_NE(summary.find(gs ? u"Communications Port: 502\r\nAuto Tag Database Generation Port: 28784"
                              : u"Communications Port: 28784\r\n"),
              std::u16string::npos)
        << text::Utf16ToUtf8(summary);
  }

  // Another driver's record leaves the defaults and the file where it was.
  CMemFile other;
  WriteFileString(&other, CString(u"AD_Device_Prop"));
  other.SeekToBegin();
  FakeDevice& fresh = channel_->AddDevice(u"Fresh", u"H2", 3);
  // A foreign record also gives 1, so the result alone does not tell whether settings were read.
  // The position back at 0, with the name unread again, and the default summary show that nothing
  // was taken.
  ASSERT_EQ(fresh.CustomProp()->Load(&other), 1);
  EXPECT_EQ(other.GetPosition(), 0u);
  EXPECT_EQ(Summary(*fresh.CustomProp()), u"\r\nLink Watchdog: Disabled\r\n\r\nCommunications Port: 28784\r\n");
}

}  // namespace
}  // namespace nx::ebc
