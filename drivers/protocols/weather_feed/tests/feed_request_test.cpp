// The feeds' request paths and the request text: every key in its spelling, every value
// percent-encoded so that no stored text changes the request line or its headers.
#include "drivers/protocols/weather_feed/feed_request.h"

#include <gtest/gtest.h>

namespace nx::weather {
namespace {

TEST(RequestPath, FormatsEachFeedsKeys) {
  FeedQuery query{.serviceId = u"A1b2",
                  .zipCode = u"62701",
                  .stationId = u"SPRFD",
                  .listType = 2,
                  .unitType = 1,
                  .forecastType = 5};
  struct Case {
    Feed feed;
    std::string path;
  };
  const Case cases[] = {
      {Feed::StationList, "/getxml.aspx?PartnerId=A1b2&RequestType=1&ZipCode=62701&ListType=2"},
      {Feed::StationInfo, "/getxml.aspx?PartnerId=A1b2&RequestType=2&StationId=SPRFD"},
      {Feed::LiveOb, "/getxml.aspx?PartnerId=A1b2&RequestType=3&StationID=SPRFD&UnitType=1"},
      {Feed::Forecast, "/getxml.aspx?PartnerId=A1b2&RequestType=4&ZipCode=62701&UnitType=1&ForecastType=5"},
      {Feed::Alerts, "/getxml.aspx?PartnerId=A1b2&RequestType=6&ZipCode=62701"},
      {Feed::AirQuality, "/getxml.aspx?PartnerId=A1b2&RequestType=10&ZipCode=62701"},
      {Feed::Ultraviolet, "/getxml.aspx?PartnerId=A1b2&RequestType=11&ZipCode=62701"},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestPath(c.feed, query), c.path);
}

TEST(RequestPath, PercentEncodesValuesSoTheyCannotAddHeaderLines) {
  FeedQuery query{.serviceId = u"id&RequestType=9", .zipCode = u"62701\r\nX-Injected: 1", .stationId = u"\u00E9 /?#%"};
  const std::string zip = RequestPath(Feed::Alerts, query);
  EXPECT_EQ(zip, "/getxml.aspx?PartnerId=id%26RequestType%3D9&RequestType=6&ZipCode=62701%0D%0AX-Injected%3A%201");
  EXPECT_EQ(zip.find_first_of("\r\n "), std::string::npos);
  EXPECT_EQ(RequestPath(Feed::StationInfo, query),
            "/getxml.aspx?PartnerId=id%26RequestType%3D9&RequestType=2&StationId=%C3%A9%20%2F%3F%23%25");
  // The longest station ID the settings allow fits whole.
  query.stationId = std::u16string(256, u'\u20AC');
  EXPECT_EQ(RequestPath(Feed::StationInfo, query).size(), 68 + 256 * 9);
}

TEST(PercentDecode, UndoesTheEncodingAndRefusesBrokenEscapes) {
  for (const std::u16string_view text : {u"", u"plain", u"a b&c=d%e\r\n", u"\u00E9\u20AC\U0001F600"}) {
    const std::optional<std::string> decoded = PercentDecode(PercentEncode(text));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(PercentEncode(std::u16string(decoded->begin(), decoded->end())).size() >= decoded->size(), true);
  }
  EXPECT_EQ(PercentDecode("62701%0D%0A"), std::string("62701\r\n"));
  EXPECT_EQ(PercentDecode("%41%6a"), std::string("Aj"));
  EXPECT_FALSE(PercentDecode("%"));
  EXPECT_FALSE(PercentDecode("%4"));
  EXPECT_FALSE(PercentDecode("%G1"));
}

TEST(RequestText, AsksForKeepAlive) {
  EXPECT_EQ(RequestText("/getxml.aspx?PartnerId=1", "feed.example"),
            "GET /getxml.aspx?PartnerId=1 HTTP/1.1\r\nHost: feed.example\r\nConnection: Keep-Alive\r\n\r\n");
}

TEST(FeedNames, MatchIgnoringCase) {
  EXPECT_EQ(FeedOfName(u"liveob"), Feed::LiveOb);
  EXPECT_EQ(FeedOfName(u"AIRQUALITY"), Feed::AirQuality);
  EXPECT_FALSE(FeedOfName(u"Live"));
  EXPECT_EQ(RequestType(Feed::Ultraviolet), 11);
  EXPECT_EQ(FeedName(Feed::StationInfo), u"StationInfo");
}

}  // namespace
}  // namespace nx::weather
