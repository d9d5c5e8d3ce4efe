// The catalogue's rows per feed and the tags generation makes of them.
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nx::weather {
namespace {

// The enum counterpart of the request types checked below. The grand total of 1534 is summed over
// this array, so a feed left out here fails that check.
constexpr Feed kFeeds[] = {Feed::StationList, Feed::StationInfo, Feed::LiveOb,     Feed::Forecast,
                           Feed::Alerts,      Feed::AirQuality,  Feed::Ultraviolet};

// Ties the catalogue to fixed counts: the per-feed row counts add up to 286. These are rows, not
// tags; a row with an index placeholder later becomes several tags.
TEST(TagCatalog, HoldsTheRowsOfEveryFeedInFeedOrder) {
  const auto catalog = TagCatalog();
  ASSERT_EQ(catalog.size(), kTagCatalogRows);
  // Keyed by request type, the number that goes out in the query. Comparing whole maps also
  // catches a request type that is not listed here, which a lookup per feed would miss.
  const std::map<int, std::size_t> expectedRows{{1, 9}, {2, 8}, {3, 125}, {4, 19}, {6, 42}, {10, 72}, {11, 11}};
  std::map<int, std::size_t> rows;
  int last = 0;
  for (const CatalogRow& row : catalog) {
    ++rows[row.requestType];
    // Equal neighbours pass, as the rows of one feed share a type; a row that falls back to a
    // lower type fails.
    EXPECT_GE(row.requestType, last) << "feeds in order";
    last = row.requestType;
    EXPECT_EQ(row.generate, 1);
    // Checks both directions: a path with a placeholder needs a count above 0, and a path without
    // one needs a count of 0. A mismatch would give either duplicate addresses or an unfilled
    // placeholder.
    EXPECT_EQ(row.itemPath.find(u"%02d") != std::u16string::npos, row.count > 0)
        << std::string(row.itemPath.begin(), row.itemPath.end());
  }
  EXPECT_EQ(rows, expectedRows);
}

// Spot checks of single rows, looked up by feed name and item path joined with a dot. The exact
// description texts are pinned, including which of them end with a full stop.
TEST(TagCatalog, FamiliesAndTypesAreAsDescribed) {
  std::map<std::u16string, const CatalogRow*> byPath;
  // The map keeps pointers to rows after the loop's range is gone, so the rows must outlive the
  // object that TagCatalog returns.
  for (const CatalogRow& row : TagCatalog()) byPath[row.feed + u"." + row.itemPath] = &row;
  EXPECT_EQ(byPath.count(u"LiveOb.ob.sunrise.time-zone.offset"), 0u) << "no time-zone members for the sunrise";
  const CatalogRow& year = *byPath.at(u"LiveOb.ob.ob-date.year.number");
  EXPECT_EQ(year.tagName, u"ObYear");
  EXPECT_EQ(year.group, u"ObDateTime");
  EXPECT_EQ(year.description, u"Date of observation (Year in numerical form). Ex. 2007");
  EXPECT_EQ(byPath.at(u"LiveOb.ob.gust-time.hour.number")->description,
            u"Time of strongest wind gust recently recorded (Hour).");
  EXPECT_EQ(byPath.at(u"LiveOb.ob.sunset.minute.number")->description, u"Time of last/next sunset (Minute)");
  EXPECT_EQ(byPath.at(u"LiveOb.ob.sunset.day.abbrv")->description,
            u"Date of last/next sunset (Day in abbreviated text form).");
  const CatalogRow& hour24 = *byPath.at(u"AirQuality.airquality.current-reading.valid-date.hour.hour24");
  EXPECT_EQ(hour24.tagName, u"ValidDateHour24");
  EXPECT_EQ(hour24.dataType, kTypeLong);
  EXPECT_EQ(byPath.at(u"AirQuality.airquality.current-reading.valid-date.ampm.abbrv")->tagName, u"ValidDateAMPM");
  // Here the date part stands in the middle of the sentence, while the sunset and observation
  // dates carry it at the end.
  EXPECT_EQ(byPath.at(u"Ultraviolet.ultraviolet.forecast[%02d].record-date.month.text")->description,
            u"The date (Month in full text form) for which the forecast is valid");
  // The catalogue's group is still a template; the index is filled in when the tags are generated.
  EXPECT_EQ(byPath.at(u"Alerts.alerts.alert[%02d].posted-date.second.number")->group, u"Alert_%02d\\PostedDate");
  // A forecast's high is text, unlike the numeric index values of the next two checks.
  EXPECT_EQ(byPath.at(u"Forecast.forecasts.forecast[%02d].high")->dataType, kTypeString);
  EXPECT_EQ(byPath.at(u"Ultraviolet.ultraviolet.forecast[%02d].uv-index")->dataType, kTypeLong);
  EXPECT_EQ(byPath.at(u"AirQuality.airquality.forecast[%02d].aqi-value")->dataType, kTypeLong);
  EXPECT_EQ(byPath.at(u"LiveOb.ob.elevation")->dataType, kTypeLong);
  EXPECT_EQ(byPath.at(u"StationInfo.station.latitude")->description, u"Station's location (Latitude coordinate)");
}

// Checks the expansion of rows into tags. The station list's 9 rows give 50 tags each, 450 in all;
// the forecast's 19 rows give 187, which fits 12 rows repeated for 15 periods plus 7 single ones.
TEST(SubscriptionTags, GenerateEveryIndexInOrder) {
  const std::map<Feed, std::size_t> expected{{Feed::StationList, 450}, {Feed::StationInfo, 8}, {Feed::LiveOb, 125},
                                             {Feed::Forecast, 187},    {Feed::Alerts, 375},    {Feed::AirQuality, 315},
                                             {Feed::Ultraviolet, 74}};
  std::size_t all = 0;
  for (const Feed feed : kFeeds) {
    const std::vector<GeneratedTag> tags = SubscriptionTags(feed);
    EXPECT_EQ(tags.size(), expected.at(feed));
    all += tags.size();
    // Starts empty for each feed, so uniqueness is checked within a feed.
    std::set<std::u16string> addresses;
    for (const GeneratedTag& tag : tags) {
      EXPECT_TRUE(addresses.insert(tag.address).second) << "one tag per address";
      // A percent sign left in an address would mean that the index was not filled in.
      EXPECT_EQ(tag.address.find(u'%'), std::u16string::npos);
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // group begins with the feed's name and a backslash.
      EXPECT_EQ(tag.group.rfind(std::u16string(FeedName(feed)) + u"\\", 0), 0u);
    }
  }
  EXPECT_EQ(all, 1534u);

  const std::vector<GeneratedTag> live = SubscriptionTags(Feed::LiveOb);
  EXPECT_EQ(live.front().group, u"LiveOb\\ObDateTime");
  const auto temp = std::find_if(live.begin(), live.end(), [](const GeneratedTag& t) { return t.name == u"Temp"; });
  ASSERT_NE(temp, live.end());
  EXPECT_EQ(temp->address, u"LiveOb.ob.temp");
  EXPECT_EQ(temp->group, u"LiveOb\\") << "a row without group";
  EXPECT_EQ(temp->dataType, kTypeFloat);

  const std::vector<GeneratedTag> stations = SubscriptionTags(Feed::StationList);
  // Indices start at 0 and have two digits, so element 3 is the first row at index 03.
  EXPECT_EQ(stations[3].address, u"StationList.station[03].id");
  EXPECT_EQ(stations[3].group, u"StationList\\Station_03");
  // Element 50 = 1 * 50 + 0: the second row at index 00.
  EXPECT_EQ(stations[50].address, u"StationList.station[00].name") << "all indices of a row before the next row";
  std::set<std::u16string> groups;
  for (const GeneratedTag& tag : stations) groups.insert(tag.group);
  // The 9 rows of a station share its group, so 450 tags fall into 50 groups.
  EXPECT_EQ(groups.size(), 50u);
  EXPECT_EQ(SubscriptionTags(Feed::Alerts).back().group, u"Alerts\\Alert_09");
}

}  // namespace
}  // namespace nx::weather
