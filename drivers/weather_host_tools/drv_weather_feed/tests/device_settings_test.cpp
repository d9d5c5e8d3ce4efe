// The device's settings record: the Changed flags each setter sets, the poll intervals, the
// handshake flags, copies, and the record and XML forms kept by its field table.
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::weather {
namespace {

// Exercises CWeatherDeviceSettings on a model device, without the driver module or a network.
// Setters change the fields that Get() returns, mark the feeds they affect and mark the settings
// as modified; these are separate states, and the tests check them apart. Records of the present
// and older versions, XML fragments and copies are then loaded into new objects and compared with
// the values expected. The order of kFeeds matters, because lists of changed feeds and of
// generated tags are compared in it.
constexpr Feed kFeeds[] = {Feed::StationList, Feed::StationInfo, Feed::LiveOb,     Feed::Forecast,
                           Feed::Alerts,      Feed::AirQuality,  Feed::Ultraviolet};

class DeviceSettingsTest : public ::testing::Test {
 protected:
  // The subscriptions whose Changed flag is set, each taken.
  std::vector<Feed> TakeAllChanged() {
    // Filled in the order of kFeeds, so an expected list must name its feeds in that order too, as
    // the vectors are compared element by element.
    std::vector<Feed> changed;
    for (const Feed feed : kFeeds) {
      if (settings_.TakeChanged(feed)) changed.push_back(feed);
    }
    return changed;
  }

  // Declared before settings_, which takes its address: it is built first and destroyed last.
  nx::kit::test::ModelDevice device_{u"WeatherBug"};
  CWeatherDeviceSettings settings_{&device_, nullptr};
};

TEST_F(DeviceSettingsTest, SettersMarkTheSubscriptionsTheyChangeOnce) {
  struct Case {
    const char* name;
    std::function<void(CWeatherDeviceSettings&)> change;
    std::vector<Feed> changed;
  };
  // The rows run in order on one settings object, so a row depends on those before it: "the same
  // ZIP code" changes nothing just because the row above has set 62701.
  const std::vector<Case> cases = {
      {"ZIP code",
       [](auto& s) { s.SetZipCode(u"62701"); },
       {Feed::StationList, Feed::Forecast, Feed::Alerts, Feed::AirQuality, Feed::Ultraviolet}},
      {"the same ZIP code", [](auto& s) { s.SetZipCode(u"62701"); }, {}},
      {"station ID", [](auto& s) { s.SetStationId(u"SPRFD"); }, {Feed::StationInfo, Feed::LiveOb}},
      {"station name, location, type",
       [](auto& s) {
         // These texts change fields and so modify the settings, but no feed is marked for them.
         s.SetStationName(u"Springfield");
         s.SetStationLocation(u"Springfield, IL 62701");
         s.SetStationType(u"NWS");
       },
       {}},
      {"enabled", [](auto& s) { s.SetEnabled(Feed::Alerts, true); }, {}},
      {"port and service",
       [](auto& s) {
         // The port and the service choice are saved fields too, yet neither marks a feed as
         // changed.
         s.SetPort(8080);
         s.SetSelectedService(4);
       },
       {}},
      {"hours", [](auto& s) { s.SetHours(Feed::Alerts, 2); }, {Feed::Alerts}},
      {"minutes", [](auto& s) { s.SetMinutes(Feed::AirQuality, 1); }, {Feed::AirQuality}},
      {"test seconds", [](auto& s) { s.SetTestSeconds(Feed::Ultraviolet, 10); }, {Feed::Ultraviolet}},
      {"station choice", [](auto& s) { s.SetStationChoice(2); }, {Feed::StationList}},
      {"live units", [](auto& s) { s.SetLiveObUnits(1); }, {Feed::LiveOb}},
      {"forecast units and type",
       [](auto& s) {
         // Two changes to one feed give one entry, because the mark is a flag and not a count.
         s.SetForecastUnits(1);
         s.SetForecastType(4);
       },
       {Feed::Forecast}},
      {"regeneration handshake",
       [](auto& s) {
         // These two flags lie outside the fields that Get() returns, so the comparison in the
         // loop cannot see them change.
         s.SetRegenerateRequested(true);
         s.SetGenerationDone(false);
       },
       {}},
  };
  for (const Case& c : cases) {
    // Each row starts unmodified, so that IsModified speaks of this row alone. The Changed flags
    // need no reset, as the row before has taken them.
    settings_.SetModified(false);
    const WeatherDeviceFields before = settings_.Get();
    c.change(settings_);
    EXPECT_EQ(TakeAllChanged(), c.changed) << c.name;
    EXPECT_TRUE(TakeAllChanged().empty()) << c.name << ": reported once";
    // The expected mark comes from comparing the fields before and after: setting an equal ZIP
    // code leaves both the same, so the settings must stay unmodified. The handshake row is
    // excepted by name. Building a std::string makes this a comparison of text, not of pointers.
    const bool changedAField = !(settings_.Get() == before) || c.name == std::string("regeneration handshake");
    EXPECT_EQ(settings_.IsModified(), changedAField) << c.name;
  }
  EXPECT_EQ(settings_.GetZipCode(), u"62701");
  EXPECT_TRUE(settings_.IsRegenerateRequested());
  EXPECT_FALSE(settings_.IsGenerationDone());
  settings_.SetModified(false);
  // Done goes from false to true here, a real change, and still the settings do not count as
  // modified.
  settings_.SetGenerationDone(true);
  EXPECT_FALSE(settings_.IsModified()) << "GenerationDone marks nothing";
}

TEST_F(DeviceSettingsTest, PollIntervalsOfANewDeviceAndATestValue) {
  // Intervals are in milliseconds: 5 minutes are 5 x 60 x 1000 = 300000, and 24 hours are 24 x
  // 3600 x 1000 = 86400000.
  EXPECT_EQ(settings_.GetPollIntervalMs(Feed::LiveOb), 300000u);
  EXPECT_EQ(settings_.GetPollIntervalMs(Feed::StationInfo), 86400000u);
  EXPECT_EQ(settings_.GetPollIntervalMs(Feed::Ultraviolet), 3600000u);
  EXPECT_EQ(settings_.GetPollIntervalMs(Feed::Forecast), 900000u);
  // Hours and minutes go to zero first because the interval is the sum of all three parts; what is
  // left is 10 s, or 10000 ms.
  settings_.SetHours(Feed::Alerts, 0);
  settings_.SetMinutes(Feed::Alerts, 0);
  settings_.SetTestSeconds(Feed::Alerts, 10);
  EXPECT_EQ(settings_.GetPollIntervalMs(Feed::Alerts), 10000u);
  // 240 h x 3600 + 10 s = 864010 s, which is 864010000 ms and still below 2147483647, the top of a
  // signed 32-bit number.
  settings_.SetHours(Feed::Alerts, 240);
  EXPECT_EQ(settings_.GetPollIntervalMs(Feed::Alerts), 864010000u) << "the longest interval fits";
  EXPECT_TRUE(settings_.IsEnabled(Feed::LiveOb));
  // Alerts was given an interval above and is still off: the poll rate and Enabled are independent
  // of each other.
  for (const Feed feed : kFeeds) {
    EXPECT_EQ(settings_.IsEnabled(feed), feed == Feed::LiveOb);
  }
}

TEST_F(DeviceSettingsTest, ACopyHasTheSourcesValuesAndFlags) {
  settings_.SetZipCode(u"62701");
  settings_.SetRegenerateRequested(true);
  settings_.SetGenerationDone(false);
  settings_.SetTestSeconds(Feed::LiveOb, 10);
  const CWeatherDeviceSettings copy(&device_, &settings_);
  auto& c = const_cast<CWeatherDeviceSettings&>(copy);
  // The fields compared include the test seconds, so a copy keeps them although a saved record
  // does not.
  EXPECT_EQ(c.Get(), settings_.Get());
  EXPECT_TRUE(c.IsRegenerateRequested());
  EXPECT_FALSE(c.IsGenerationDone());
  EXPECT_TRUE(c.TakeChanged(Feed::LiveOb));
  // The setters above left the source modified, but that mark is not carried over: a copy starts
  // unmodified.
  EXPECT_FALSE(c.IsModified());
}

TEST_F(DeviceSettingsTest, TheRecordKeepsEveryPersistedField) {
  settings_.SetZipCode(u"62701");
  settings_.SetStationId(u"SPRFD");
  settings_.SetStationName(u"Springfield");
  settings_.SetEnabled(Feed::Forecast, true);
  settings_.SetForecastType(6);
  settings_.SetMinutes(Feed::Alerts, 7);
  settings_.SetPort(8080);
  settings_.SetTestSeconds(Feed::LiveOb, 10);
  CMemFile file;
  ASSERT_EQ(settings_.Save(&file), 1);
  std::vector<BYTE> bytes = file.Detach();
  CWeatherDeviceSettings loaded(&device_, nullptr);
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(loaded.Load(&in), 1);
  // The record must be read to its last byte. A field that is written but not read would show here
  // even where the values happen to agree.
  EXPECT_EQ(in.GetPosition(), bytes.size());
  // The source's fields with one exception: its 10 test seconds come back as 0.
  WeatherDeviceFields expected = settings_.Get();
  expected.liveObSeconds = 0;  // not in the record
  EXPECT_EQ(loaded.Get(), expected);
  EXPECT_EQ(loaded.GetVersion(), CWeatherDeviceSettings::kVersion);
}

TEST_F(DeviceSettingsTest, GenerationTakesTheEnabledSubscriptions) {
  std::vector<GeneratedTag> tags = settings_.EnabledSubscriptionTags();
  EXPECT_EQ(tags.size(), 125u) << "a new device: Live Observations alone";
  // With position 0, rfind can match at the start of the text alone, so this asks whether the
  // group begins with the feed's name.
  EXPECT_TRUE(
      std::all_of(tags.begin(), tags.end(), [](const GeneratedTag& t) { return t.group.rfind(u"LiveOb\\", 0) == 0; }));
  for (const Feed feed : kFeeds) settings_.SetEnabled(feed, true);
  tags = settings_.EnabledSubscriptionTags();
  // The catalogue's 286 rows become this many tags because an indexed row counts once for each of
  // its indices.
  EXPECT_EQ(tags.size(), 1534u);
  // Feeds follow one another in their fixed order with indices rising, so the first tag has index
  // 00 of the first feed and the last one index 09 of the last feed.
  EXPECT_EQ(tags.front().address, u"StationList.station[00].id");
  EXPECT_EQ(tags.back().address, u"Ultraviolet.ultraviolet.forecast[09].record-date");
  for (const Feed feed : kFeeds) settings_.SetEnabled(feed, false);
  EXPECT_TRUE(settings_.EnabledSubscriptionTags().empty());
}

// A record of `version`: the five texts, the selected service, then per subscription its
// Enabled, hours and minutes (version 0: and seconds) and options, then (version 2) the port.
std::vector<BYTE> OldRecord(WORD version, std::int32_t stationListSeconds) {
  using nx::tables::records::Write;
  CMemFile file;
  // This word is 0 and the next is the version, which comes ahead of the fields because it decides
  // which of them follow.
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  // The record has no field names, so the order is the format: ZIP code, station ID, name,
  // location, type.
  for (const char16_t* text : {u"62701", u"SPRFD", u"Springfield", u"Springfield, IL 62701", u"NWS"}) {
    WriteFileString(&file, CString(text));
  }
  Write<std::int32_t>(&file, 4);
  // Writes one subscription. `seconds` reaches the file in version 0 alone, so the 45 given for
  // the forecast below has no effect on later versions.
  const auto subscription = [&](std::int32_t enabled, std::int32_t hours, std::int32_t minutes,
                                std::initializer_list<std::int32_t> options, std::int32_t seconds = 0) {
    Write<std::int32_t>(&file, enabled);
    Write<std::int32_t>(&file, hours);
    Write<std::int32_t>(&file, minutes);
    if (version == 0) Write<std::int32_t>(&file, seconds);
    for (const std::int32_t option : options) Write<std::int32_t>(&file, option);
  };
  // Calls follow the order of kFeeds. Station List has no hours or minutes, so its seconds decide
  // what it becomes on loading.
  subscription(1, 0, 0, {2}, stationListSeconds);
  subscription(0, 24, 0, {});
  subscription(1, 0, 5, {1});
  // 45 seconds beside 15 minutes: loading must keep the 15 and drop the seconds. Of the two
  // options, the second is the forecast type.
  subscription(0, 0, 15, {1, 3}, 45);
  subscription(1, 0, 5, {});
  subscription(0, 0, 30, {});
  subscription(0, 1, 0, {});
  if (version >= 2) Write<std::int32_t>(&file, 8080);
  return file.Detach();
}

TEST_F(DeviceSettingsTest, OlderRecordsLoadWithTheirRules) {
  struct Case {
    WORD version;
    std::int32_t seconds;
    std::int32_t stationListMinutes;
    std::int32_t port;
  };
  // Version 0: seconds with no hours and minutes poll every minute; versions before 2: port 80.
  for (const Case& c : {Case{0, 30, 1, 80}, Case{0, 0, 0, 80}, Case{1, 0, 0, 80}, Case{2, 0, 0, 8080}}) {
    SCOPED_TRACE(c.version);
    std::vector<BYTE> bytes = OldRecord(c.version, c.seconds);
    CWeatherDeviceSettings loaded(&device_, nullptr);
    // A port that no row expects, so that finding 80 after a record without a port shows that Load
    // sets the default and does not leave the old value.
    loaded.SetPort(1234);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(loaded.Load(&in), 1);
    // Holds for every layout: version 0 has seven more integers, one for each feed's seconds, and
    // version 2 has the port at its end.
    EXPECT_EQ(in.GetPosition(), bytes.size());
    // In version 0, 30 seconds with no hours or minutes become 1 minute, while 0 seconds stay at 0
    // minutes.
    EXPECT_EQ(loaded.GetMinutes(Feed::StationList), c.stationListMinutes);
    EXPECT_EQ(loaded.GetMinutes(Feed::Forecast), 15) << "seconds beside minutes keep them";
    EXPECT_EQ(loaded.GetPort(), c.port);
    EXPECT_EQ(loaded.GetStationChoice(), 2);
    EXPECT_EQ(loaded.GetForecastType(), 3);
    EXPECT_EQ(loaded.GetSelectedService(), 4);
    EXPECT_TRUE(loaded.IsEnabled(Feed::Alerts));
    EXPECT_EQ(loaded.GetStationType(), u"NWS");
    // Loading an older record leaves the current version number, not the one that was read.
    EXPECT_EQ(loaded.GetVersion(), CWeatherDeviceSettings::kVersion);
  }
}

TEST_F(DeviceSettingsTest, XmlGroupsLoadWithTheirDefaults) {
  struct Case {
    const char* name;
    const char16_t* body;
    // Live Observations is on when the whole subscription group is missing, but off when the group
    // is there without its element.
    bool liveOb;
    // The text "weekend" loads as 4; without the element the type is 1.
    std::int32_t forecastType;
    std::int32_t port;
    const char16_t* zip;
  };
  const Case cases[] = {
      {"no groups", u"", true, 1, 8080, u""},
      {"a subscription group without LiveObservationsEnabled",
       u"<SubscriptionSettings><ForecastForecastType>weekend</ForecastForecastType></SubscriptionSettings>", false, 4,
       8080, u""},
      {"LiveOb on, a port element missing",
       u"<CommunicationSettings/><Location><LocationCode>62701</LocationCode></Location>"
       u"<SubscriptionSettings><LiveObservationsEnabled>1</LiveObservationsEnabled></SubscriptionSettings>",
       true, 1, 80, u"62701"},
  };
  for (const Case& c : cases) {
    CWeatherDeviceSettings loaded(&device_, nullptr);
    // Values that differ from the defaults go in first, to show what loading resets. With no
    // groups the port stays at 8080 but the ZIP code is emptied; an empty CommunicationSettings
    // group sets the port to 80.
    loaded.SetPort(8080);
    loaded.SetZipCode(u"99999");
    loaded.SetTestSeconds(Feed::LiveOb, 10);
    nx::kit::test::LoadDeviceXml(loaded, c.body);
    EXPECT_EQ(loaded.IsEnabled(Feed::LiveOb), c.liveOb) << c.name;
    EXPECT_EQ(loaded.GetForecastType(), c.forecastType) << c.name;
    EXPECT_EQ(loaded.GetPort(), c.port) << c.name;
    EXPECT_EQ(loaded.GetZipCode(), c.zip) << c.name;
    EXPECT_EQ(loaded.GetTestSeconds(Feed::LiveOb), 0) << c.name;
  }
}

TEST_F(DeviceSettingsTest, FeedQueriesTakeTheDevicesValues) {
  settings_.SetZipCode(u"62701");
  settings_.SetStationId(u"SPRFD");
  // Live Observations gets unit 1 while the forecast keeps 0, so a query that took the other
  // feed's units would fail below.
  settings_.SetLiveObUnits(1);
  settings_.SetForecastType(3);
  const FeedQuery live = settings_.Query(Feed::LiveOb);
  EXPECT_EQ(live.stationId, u"SPRFD");
  EXPECT_EQ(live.unitType, 1);
  const FeedQuery forecast = settings_.Query(Feed::Forecast);
  EXPECT_EQ(forecast.zipCode, u"62701");
  EXPECT_EQ(forecast.unitType, 0);
  EXPECT_EQ(forecast.forecastType, 3);
  EXPECT_EQ(std::u16string(GetUnitTypeName(0)), u"English  (i.e. \u00B0F)");
  // Forecast types start at 1, so 0 has no name and gives null, as does station choice 3. A caller
  // must test for null before it builds a string.
  EXPECT_EQ(GetForecastTypeName(0), nullptr);
  EXPECT_EQ(std::u16string(GetForecastTypeName(5)), u"3 Day High/Low");
  EXPECT_EQ(GetStationChoiceName(3), nullptr);
}

TEST_F(DeviceSettingsTest, TheSummaryShowsTheLocationAndEachSubscription) {
  settings_.SetZipCode(u"62701");
  settings_.SetStationId(u"SPRFD");
  settings_.SetEnabled(Feed::Forecast, true);
  settings_.SetForecastType(4);
  settings_.SetForecastUnits(1);
  CString text;
  settings_.GetSettingsText(text);
  // A disabled feed shows its Enabled line alone; the poll rate and the options appear for the two
  // enabled feeds.
  const std::u16string expected =
      u"\r\nPort: 80\r\nZIP Code: 62701\r\n\r\n"
      u"Station ID: SPRFD\r\nStation Name: \r\nStation Location: \r\nStation Type: \r\n\r\n"
      u"Station List Settings\r\nEnabled: false\r\n\r\n"
      u"Station Information Settings\r\nEnabled: false\r\n\r\n"
      u"Live Observations Settings\r\nEnabled: true\r\nPoll Rate: 0 hours, 5 minutes\r\n"
      u"Unit Type: English  (i.e. \u00B0F)\r\n\r\n"
      u"Forecast Settings\r\nEnabled: true\r\nPoll Rate: 0 hours, 15 minutes\r\n"
      u"Unit Type: Metric  (i.e \u00B0C)\r\nType: Weekend\r\n\r\n"
      u"Alerts Settings\r\nEnabled: false\r\n\r\n"
      u"Air Quality Settings\r\nEnabled: false\r\n\r\n"
      u"Ultraviolet Settings\r\nEnabled: false\r\n\r\n";
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), expected);
}

}  // namespace
}  // namespace nx::weather
