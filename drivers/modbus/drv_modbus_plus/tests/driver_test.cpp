// The module as the server loads it, from a folder of the test's own holding the adapter
// libraries a case asks for: which library binds at start, the channels it accepts (32, one
// per Hilscher adapter), what it logs when no library binds, and the import of a device's
// Concept variable file on the channel's idle passes of either kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/jobs/tests/concept_example.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "drivers/modbus/drv_modbus_plus/settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_tag.h"
#include "tests/support/temp_folder.h"

namespace nx::modbus_plus {
namespace {

using nx::mbplus::test::Libraries;
using nx::mbplus::test::StandInFolder;
using enum nx::mbplus::test::Present;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;

class DriverTest : public ::testing::Test {
 protected:
  // The module and the libraries in one folder, the driver started.
  void StartWith(const Libraries& libraries) {
    m_folder = std::make_unique<StandInFolder>(libraries);
    const std::filesystem::path module(NX_MODBUS_PLUS_MODULE);
    m_folder->Link(module.parent_path(), module.filename().string());
    m_host = std::make_unique<DriverHost>(m_folder->Folder().Wide(module.filename().string()).c_str());
    ASSERT_TRUE(m_host->Start());
  }

  FakeChannel& Channel(const std::u16string& name, int adapter) {
    FakeChannel& channel = m_host->AddChannel(name.c_str());
    static_cast<nx::mbplus::CMbpChannelSettings*>(channel.CustomProp())->SetAdapterNumber(adapter);
    return channel;
  }
  bool Starts(FakeChannel& channel) {
    try {
      m_host->StartChannel(channel);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  std::vector<std::u16string> Logged() const {
    std::vector<std::u16string> texts;
    for (const auto& line : m_host->Log().Events()) texts.push_back(line.text);
    return texts;
  }
  bool LoggedText(std::u16string_view part) const {
    for (const std::u16string& text : Logged()) {
      if (text.find(part) != std::u16string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<StandInFolder> m_folder;
  std::unique_ptr<DriverHost> m_host;
};

TEST_F(DriverTest, WithoutALibraryTheStartLogsWhyAndEveryChannelIsRefused) {
  StartWith({});
  EXPECT_TRUE(LoggedText(u"Unable to detect card or start Modbus Plus Services."));
  EXPECT_FALSE(Starts(Channel(u"Channel1", 0)));
}

TEST_F(DriverTest, TheThirtyThirdChannelIsRefused) {
  StartWith({.mbx = Whole, .net = Whole});
  EXPECT_FALSE(LoggedText(u"Unable to detect card"));
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(Starts(Channel(u"Channel" + std::u16string(1, u'A' + i % 26), i % 4))) << i;
  EXPECT_FALSE(Starts(Channel(u"Channel33", 0)));
}

TEST_F(DriverTest, AHilscherAdapterTakesOneChannel) {
  StartWith({.hil = Whole, .mbx = Whole, .boards = 0b0011});
  ASSERT_TRUE(Starts(Channel(u"First", 0)));
  EXPECT_FALSE(Starts(Channel(u"Second", 0)));
  EXPECT_TRUE(LoggedText(u"Unable to load channel 'Second'.  Only 1 channel is allowed per Hilscher adapter."));
  EXPECT_TRUE(Starts(Channel(u"Third", 1)));
}

TEST_F(DriverTest, MailboxAndNetlibAdaptersTakeSeveralChannels) {
  for (const Libraries libraries : {Libraries{.mbx = Whole}, Libraries{.net = Whole}}) {
    StartWith(libraries);
    EXPECT_TRUE(Starts(Channel(u"First", 0)));
    EXPECT_TRUE(Starts(Channel(u"Second", 0)));
    m_host.reset();
  }
}

// A tag of an unsolicited device takes that device's record in the unsolicited table; a device
// whose ID names no routing the table can hold has no tags.
TEST_F(DriverTest, UnsolicitedDevicesTagsTakeTheirRecord) {
  StartWith({.mbx = Whole});
  FakeChannel& channel = Channel(u"Channel1", 0);
  ASSERT_TRUE(Starts(channel));
  struct Case {
    const char16_t* id;
    bool added;
  };
  const Case cases[] = {{u"U.5.0.0.0.7", true}, {u"u.5.0.0.0.7", true}, {u"U.5.0.0.0.-7", false}};
  std::vector<std::unique_ptr<nx::driver_test::FakeTag>> tags;
  int number = 1;
  for (const Case& c : cases) {
    nx::driver_test::FakeDevice& device = channel.AddDevice(u"Node", u"Modbus", number++);
    device.SetStringId(c.id);
    tags.push_back(std::make_unique<nx::driver_test::FakeTag>(device, u"Tag", u"400001", DATATYPE_WORD, 100));
    EXPECT_EQ(m_host->AddTag(*tags.back()), c.added) << std::u16string(c.id).size();
  }
  // The host and its records go before the tags.
  m_host.reset();
}

TEST_F(DriverTest, AConceptFileIsImportedOnTheChannelsIdlePassesWithTheDriversMessages) {
  const std::string longDescription(70, 'd');
  for (const bool descriptions : {true, false}) {
    for (const Libraries libraries : {Libraries{.mbx = Whole}, Libraries{.net = Whole}}) {
      StartWith(libraries);
      m_folder->Folder().WriteAll("vars.txt", "VAR;Motor.Speed;INT;300010;;" + longDescription +
                                                  "\r\nV;Pump;STRING;400030;;\r\nV;Level;real;400020;;level\r\n\r\n"
                                                  "V;after_blank;INT;400050;;\r\n");
      FakeChannel& channel = Channel(u"Channel1", 0);
      ASSERT_TRUE(Starts(channel));
      nx::driver_test::FakeDevice& device = channel.AddDevice(u"Node", u"Modbus", 1);
      // The settings object the driver made, changed through the driver's own class.
      auto* settings = static_cast<CMbpDeviceSettings*>(device.CustomProp());
      ASSERT_TRUE(settings->SetImportFile(CString(m_folder->Folder().Wide("vars.txt").c_str())));
      ASSERT_TRUE(settings->SetIncludeDescriptions(descriptions));
      std::vector<GeneratedTagEntry> entries;
      channel.onAddTags = [&](CTagDatabaseContainer* tags) { entries = nx::kit::test::EntriesOf(*tags); };
      m_host->Entry().AutoGenerateTagDatabase(&channel, &device);
      bool handed = false;
      for (int i = 0; i < 500 && !handed; ++i) {
        handed = channel.generatedTags.WaitForCount(1, std::chrono::milliseconds(10));
        m_host->Tick().Advance(10);
      }
      ASSERT_TRUE(handed);
      const nx::driver_test::GeneratedTags tags = channel.generatedTags.Events().front();
      EXPECT_EQ(tags.device, &device);
      EXPECT_FALSE(tags.failed);
      // The blank line ends the import before the last record.
      ASSERT_EQ(entries.size(), 2u);
      EXPECT_EQ(std::u16string(entries[0].name), u"Motor_Speed");
      EXPECT_EQ(entries[0].dataType, DATATYPE_SHORT);
      EXPECT_EQ(entries[0].access, 0u) << "an address beginning with 3 is read only";
      EXPECT_EQ(std::u16string(entries[0].description), descriptions ? std::u16string(64, u'd') : u"");
      EXPECT_EQ(entries[1].dataType, DATATYPE_FLOAT);
      EXPECT_EQ(entries[1].access, 1u);
      EXPECT_TRUE(LoggedText(u"Importing tag database from file: '"));
      EXPECT_TRUE(LoggedText(u"Imported tag name 'Motor.Speed' is invalid.  Name changed to 'Motor_Speed'."));
      EXPECT_TRUE(LoggedText(u"Tag 'Pump' could not be imported because data type 'STRING' is not supported."));
      EXPECT_EQ(LoggedText(u"Description truncated for import file record number 1."), descriptions);
      m_host.reset();
    }
  }
}

}  // namespace
}  // namespace nx::modbus_plus
