// The channel's Service ID: sealed in both project forms (a plain one of an older project
// loads), masked in the summary, and a change marks every subscription of the channel's
// devices.
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::weather {
namespace {

// Drives CWeatherChannelProp against a fake channel of two devices, whose settings hold one
// Changed flag for each feed. The fakes override GetDevice and GetCustomProp, the way from the
// channel to those flags, and the tests read the flags back with TakeChanged, which clears them.
// The storage tests save one property or build an older form by hand, load it into another
// property and compare the Service ID.
constexpr Feed kFeeds[] = {Feed::StationList, Feed::StationInfo, Feed::LiveOb,     Feed::Forecast,
                           Feed::Alerts,      Feed::AirQuality,  Feed::Ultraviolet};

class WeatherDevice final : public CDevice {
 public:
  WeatherDevice() : CDevice(false, kDeviceRecordVersion) {}
  CCustomProp* GetCustomProp() override { return &settings; }
  // The null second argument means there are no settings to copy, so the device starts with the
  // defaults.
  CWeatherDeviceSettings settings{this, nullptr};
};

class WeatherChannel final : public CChannel {
 public:
  WeatherChannel() : CChannel(false, kChannelRecordVersion) {}
  // Gives null for a negative index or one past the end: with two devices, 0 and 1 find a device
  // and 2 gives null.
  CDevice* GetDevice(int index) override {
    return index >= 0 && index < static_cast<int>(devices.size()) ? devices[static_cast<std::size_t>(index)].get()
                                                                  : nullptr;
  }
  std::vector<std::unique_ptr<WeatherDevice>> devices;
};

class ChannelSettingsTest : public ::testing::Test {
 protected:
  ChannelSettingsTest() {
    channel_.devices.push_back(std::make_unique<WeatherDevice>());
    channel_.devices.push_back(std::make_unique<WeatherDevice>());
  }
  // Each property is new but shares the channel and the key file's path, so an ID sealed by one
  // can be loaded by another. It holds a pointer to channel_ and must not outlive the fixture.
  std::unique_ptr<CWeatherChannelProp> NewProp() {
    return std::make_unique<CWeatherChannelProp>(&channel_, nullptr, dir_.Wide("weather.key"));
  }
  // Counts and clears in one pass: a second call with no change between gives 0. The full count is
  // 2 devices x 7 feeds = 14.
  int ChangedSubscriptions() {
    int changed = 0;
    for (auto& device : channel_.devices) {
      for (const Feed feed : kFeeds) changed += device->settings.TakeChanged(feed) ? 1 : 0;
    }
    return changed;
  }

  WeatherChannel channel_;
  TempFolder dir_;
};

TEST_F(ChannelSettingsTest, ANewServiceIdMarksEverySubscriptionOfTheChannel) {
  auto prop = NewProp();
  prop->SetServiceId(u"A1B2C3");
  EXPECT_EQ(ChangedSubscriptions(), 14);
  EXPECT_TRUE(prop->IsModified());
  // Cleared so that the next IsModified speaks of the second call alone.
  prop->SetModified(false);
  prop->SetServiceId(u"A1B2C3");
  EXPECT_EQ(ChangedSubscriptions(), 0) << "the same ID marks nothing";
  EXPECT_FALSE(prop->IsModified());
  prop->SetServiceId(u"a1b2c3");
  EXPECT_EQ(ChangedSubscriptions(), 14) << "compared exactly";
  EXPECT_EQ(prop->GetServiceId(), u"a1b2c3");
}

TEST_F(ChannelSettingsTest, TheServiceIdIsSealedInTheRecordAndTheXml) {
  auto prop = NewProp();
  prop->SetServiceId(u"SECRET-ID-4711");
  const nx::kit::test::SavedSettings saved = nx::kit::test::SaveAll(*prop, dir_);
  // The length is given because the literal holds zero bytes; without it the string would end
  // after the "S". These are the six letters as little-endian UTF-16, two bytes each.
  const std::string plainUtf16("S\0E\0C\0R\0E\0T\0", 12);
  EXPECT_EQ(saved.record.find(plainUtf16), std::string::npos) << "no plain ID in the record";
  EXPECT_EQ(saved.xml.find("SECRET"), std::string::npos) << "no plain ID in the XML";
  // The element must still be there, or the search above would also pass if the ID had been left
  // out altogether.
  EXPECT_NE(saved.xml.find("PartnerID"), std::string::npos);
  EXPECT_EQ(saved.text.find("SECRET"), std::string::npos) << "no plain ID in the summary";
  EXPECT_NE(saved.text.find("WeatherBug Service ID: ****"), std::string::npos);

  auto fromRecord = NewProp();
  std::vector<BYTE> bytes(saved.record.begin(), saved.record.end());
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(fromRecord->Load(&in), 1);
  EXPECT_EQ(fromRecord->GetServiceId(), u"SECRET-ID-4711");
  EXPECT_EQ(fromRecord->GetVersion(), CWeatherChannelProp::kVersion);

  auto fromXml = NewProp();
  // Cuts out the text from "<Settings" up to, but not including, "</Device>", as the loader is
  // given the device element's content.
  nx::kit::test::LoadDeviceXml(
      *fromXml, nx::text::Utf8ToUtf16(saved.xml.substr(saved.xml.find("<Settings"),
                                                       saved.xml.find("</Device>") - saved.xml.find("<Settings")))
                    .c_str());
  EXPECT_EQ(fromXml->GetServiceId(), u"SECRET-ID-4711");
}

TEST_F(ChannelSettingsTest, APlainServiceIdOfAnOlderProjectLoads) {
  CMemFile file;
  // Two zero words and then the ID as a plain file string; Load must give the text back unchanged.
  nx::tables::records::Write<WORD>(&file, 0);
  nx::tables::records::Write<WORD>(&file, 0);
  WriteFileString(&file, CString(u"PLAIN-ID"));
  std::vector<BYTE> bytes = file.Detach();
  auto prop = NewProp();
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(prop->Load(&in), 1);
  EXPECT_EQ(prop->GetServiceId(), u"PLAIN-ID");

  auto fromXml = NewProp();
  nx::kit::test::LoadDeviceXml(*fromXml, u"<Settings><PartnerID>PLAIN-XML</PartnerID></Settings>");
  EXPECT_EQ(fromXml->GetServiceId(), u"PLAIN-XML");
  // Loaded into the property that still holds PLAIN-XML, which shows that the old ID is cleared
  // and not kept.
  nx::kit::test::LoadDeviceXml(*fromXml, u"<Other/>");
  EXPECT_EQ(fromXml->GetServiceId(), u"") << "no Settings element: an empty ID";
  // An empty ID appears as nothing after the colon, not as the mask.
  CString text;
  fromXml->GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), u"\r\nWeatherBug Service ID: \r\n");
}

}  // namespace
}  // namespace nx::weather
