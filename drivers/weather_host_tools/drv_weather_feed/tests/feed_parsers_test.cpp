// The seven feeds' parsers on fixture responses written to the layouts of the service: what
// each stores, by kind, what they leave alone, the bounds of repeated elements, the date
// composites, and the missing required elements.
#include <gtest/gtest.h>

#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"

namespace nx::weather {
namespace {

using test::Fixture;
using test::Parse;
using test::RegisterCatalog;
using test::Text;
using test::TextOf;
using test::Weather;

// The whole catalogue is registered first, so Find has an item for each expected key. One response
// then fills them all, and the table below samples each kind of item.
TEST(LiveObParser, StoresEveryItemByItsKind) {
  FeedItems items;
  RegisterCatalog(Feed::LiveOb, items);
  ASSERT_EQ(Parse(Feed::LiveOb, Fixture("live_ob.xml"), items), FeedStatus::Ok);
  // The type is compared apart from the text because TextOf turns a value of another kind into
  // text as well: a BSTR "817" and an I4 817 would read the same.
  struct Expected {
    std::u16string_view key;
    VARTYPE type;
    std::u16string_view text;
  };
  // A part missing from a date shows as -1 in the composite: the sunset has month 12 and day 31
  // but no year, which gives "12/31/-1". Light shows the rule for a real with no number in its
  // text: it is stored as 0, not left empty.
  const Expected cases[] = {
      {u"ob.temp", VT_R4, u"72.5"},
      {u"ob.temp.units", VT_BSTR, u"\u00B0F"},  // "&deg;F" as the parser delivers it
      {u"ob.elevation", VT_I4, u"817"},         // the integer stops at the point
      {u"ob.light", VT_R4, u"0"},               // "N/A"
      {u"ob.aux-temp", VT_R4, u"-100"},
      {u"ob.pressure.units", VT_BSTR, u"\""},
      {u"ob.station", VT_BSTR, u"Springfield & Sons"},
      {u"ob.city-state.zip", VT_BSTR, u"62701"},
      {u"ob.moon-phase.moon-phase-img", VT_BSTR, u"http://example.com/moon.gif"},
      {u"ob.ob-date", VT_BSTR, u"12/31/2007 11:59:59 PM EST"},
      {u"ob.ob-date.time-zone.offset", VT_I4, u"-5"},
      {u"ob.ob-date.hour.hour-24", VT_I4, u"23"},
      {u"ob.ob-date.day.text", VT_BSTR, u"Monday"},
      {u"ob.gust-time", VT_BSTR, u"12/31/2007 03:07:00 PM EST"},
      // The sunrise has no zone items, yet its composite takes the zone's abbreviation.
      {u"ob.sunrise", VT_BSTR, u"12/31/2007 07:18:02 AM EST"},
      {u"ob.sunset", VT_BSTR, u"12/31/-1 04:39:40 PM EST"},
      {u"ob.wind-direction-avg", VT_BSTR, u"W"},
  };
  // The null check is an ASSERT because the next line dereferences the item; it ends the test at
  // the first key not found. The two EXPECTs let the remaining keys run. The trace names the key,
  // whose characters are all ASCII and so survive the narrowing.
  for (const Expected& c : cases) {
    SCOPED_TRACE(std::string(c.key.begin(), c.key.end()));
    ASSERT_NE(items.Find(c.key), nullptr);
    EXPECT_EQ(items.Find(c.key)->vt, c.type);
    EXPECT_EQ(TextOf(items, c.key), c.text);
  }
  EXPECT_EQ(TextOf(items, u"ob.sunset.year.number"), u"<none>") << "a part the response lacks stays as it was";
}

// All three parses share one table, so each check sees what the earlier responses left behind.
// Only two items are registered, which also shows that a feed can be parsed for a part of its
// catalogue.
TEST(LiveObParser, KeepsWhatTheResponseLacksAndFailsWithoutItsElement) {
  FeedItems items;
  items.Add(u"OB.Indoor-Temp");  // keys are found ignoring case
  items.Add(u"ob.temp");
  ASSERT_EQ(Parse(Feed::LiveOb, Fixture("live_ob.xml"), items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"ob.indoor-temp"), u"68.2");
  // This response has the required 'ob' but only a temperature in it. The temperature must change
  // to -5 while 68.2 from the fixture stays, so absence is never stored as an empty value or a
  // zero.
  const std::string withoutProbe = Weather("<aws:ob><aws:temp units='F'>-5</aws:temp></aws:ob>");
  ASSERT_EQ(Parse(Feed::LiveOb, withoutProbe, items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"ob.indoor-temp"), u"68.2") << "no indoor probe: the older value stays";
  EXPECT_EQ(TextOf(items, u"ob.temp"), u"-5");

  CString detail;
  // The root is right but holds another feed's element. The detail names the missing element
  // without its namespace prefix, and the failed parse leaves -5 in place.
  EXPECT_EQ(Parse(Feed::LiveOb, Weather("<aws:forecasts/>"), items, &detail), FeedStatus::MissingElement);
  EXPECT_EQ(Text(detail), u"Missing expected XML Element 'ob'.  Request invalid.");
  EXPECT_EQ(TextOf(items, u"ob.temp"), u"-5");
}

// No item is registered in any case, so the status must come from the document alone and not from
// whether somebody subscribed to a value.
TEST(FeedParsers, RequiredElementsAreCheckedWithAnEmptyItemTable) {
  // An empty `missing` marks a case whose detail text is not compared.
  struct Case {
    Feed feed;
    std::string response;
    FeedStatus status;
    std::u16string_view missing;
  };
  // The forecast feed has two required levels: an empty 'forecasts' passes the first and fails at
  // 'forecast'. The air quality element is spelled 'air-quality', although the item keys begin
  // with "airquality"; the unhyphenated element does not count.
  const Case cases[] = {
      {Feed::StationList, Weather(""), FeedStatus::MissingElement, u"station"},
      {Feed::StationInfo, Weather("<aws:ob/>"), FeedStatus::MissingElement, u"station"},
      {Feed::Forecast, Weather("<aws:forecast/>"), FeedStatus::MissingElement, u"forecasts"},
      {Feed::Forecast, Weather("<aws:forecasts/>"), FeedStatus::MissingElement, u"forecast"},
      {Feed::Alerts, Weather(""), FeedStatus::MissingElement, u"alerts"},
      {Feed::AirQuality, Weather("<aws:airquality/>"), FeedStatus::MissingElement, u"air-quality"},
      {Feed::Ultraviolet, Weather(""), FeedStatus::MissingElement, u"ultraviolet"},
      // Another root name is not compared, and namespaces other than the service's do not count.
      {Feed::Alerts, "<other xmlns:aws='urn:weather-feed:aws'><aws:alerts/></other>", FeedStatus::Ok, u""},
      {Feed::Alerts, "<aws:weather xmlns:aws='urn:elsewhere'><aws:alerts/></aws:weather>", FeedStatus::MissingElement,
       u"alerts"},
      {Feed::LiveOb, Fixture("live_ob.xml"), FeedStatus::Ok, u""},
      {Feed::Forecast, Fixture("forecast.xml"), FeedStatus::Ok, u""},
      {Feed::Alerts, Fixture("alerts.xml"), FeedStatus::Ok, u""},
      {Feed::AirQuality, Fixture("air_quality.xml"), FeedStatus::Ok, u""},
      {Feed::Ultraviolet, Fixture("ultraviolet.xml"), FeedStatus::Ok, u""},
      {Feed::StationList, Fixture("station_list.xml"), FeedStatus::Ok, u""},
      {Feed::StationInfo, Fixture("station_info.xml"), FeedStatus::Ok, u""},
  };
  for (const Case& c : cases) {
    // Table and detail are made anew for each case, so neither an item nor a message can carry
    // over from the one before.
    FeedItems items;
    CString detail;
    // The trace is cut to 120 characters so that a failing fixture does not print its whole
    // document.
    SCOPED_TRACE(c.response.substr(0, 120));
    EXPECT_EQ(Parse(c.feed, c.response, items, &detail), c.status);
    if (!c.missing.empty()) {
      EXPECT_EQ(Text(detail), u"Missing expected XML Element '" + std::u16string(c.missing) + u"'.  Request invalid.");
    }
  }
}

// Three responses go into one table: twelve alerts by the service's count, then two, then none.
// Entries beyond those in a response keep their older values, so a filled entry is no sign that
// its alert is in the latest response.
TEST(AlertsParser, ReadsTenAlertsAndLeavesTheRestAsTheyWere) {
  FeedItems items;
  RegisterCatalog(Feed::Alerts, items);
  ASSERT_EQ(Parse(Feed::Alerts, Fixture("alerts.xml"), items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"alerts.count"), u"12") << "the service's count, not the number read";
  EXPECT_EQ(TextOf(items, u"alerts.alert[09].id"), u"A09");
  EXPECT_EQ(items.Find(u"alerts.alert[10].id"), nullptr) << "the catalogue ends at 09";
  EXPECT_EQ(TextOf(items, u"alerts.alert[00].expires-date"), u"03/05/2008 06:00:00 PM CST");
  EXPECT_EQ(TextOf(items, u"alerts.alert[00].html-msg-body"), u"<p>Body 0</p>");

  // The first alert has no dates at all and the second a posted date with only its month. Index 02
  // is not in this response, so it must still read A02 from the fixture.
  const std::string two = Weather(
      "<aws:alerts count='2'><aws:alert><aws:id>N0</aws:id></aws:alert><aws:alert><aws:id>N1</aws:id>"
      "<aws:posted-date><aws:month number='1'/></aws:posted-date></aws:alert></aws:alerts>");
  ASSERT_EQ(Parse(Feed::Alerts, two, items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"alerts.alert[00].id"), u"N0");
  EXPECT_EQ(TextOf(items, u"alerts.alert[01].id"), u"N1");
  EXPECT_EQ(TextOf(items, u"alerts.alert[02].id"), u"A02");
  EXPECT_EQ(TextOf(items, u"alerts.alert[00].expires-date"), u"03/05/2008 06:00:00 PM CST")
      << "an alert without an expiry date leaves its items";
  // The layout is month/day/year, time, AM/PM and zone. Month 1 is padded to "01", the five
  // missing numbers become -1, and the two closing blanks are the separators before the empty
  // AM/PM and zone texts.
  EXPECT_EQ(TextOf(items, u"alerts.alert[01].posted-date"), u"01/-1/-1 -1:-1:-1  ");
  EXPECT_EQ(TextOf(items, u"alerts.state"), u"IL") << "the area the response lacks stays";

  // Unlike 'forecast', an 'alert' element is not required. The count goes to 0, yet entry 00 still
  // holds N0.
  ASSERT_EQ(Parse(Feed::Alerts, Weather("<aws:alerts count='0'/>"), items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"alerts.count"), u"0");
  EXPECT_EQ(TextOf(items, u"alerts.alert[00].id"), u"N0");
}

// The fifteen periods have the indexes 00 to 14, so 14 must be filled and 15 must not exist, even
// after the parse.
TEST(ForecastParser, ReadsFifteenPeriodsAndTheLocationComposite) {
  FeedItems items;
  RegisterCatalog(Feed::Forecast, items);
  ASSERT_EQ(Parse(Feed::Forecast, Fixture("forecast.xml"), items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"forecasts.type"), u"Detailed");
  // The composite is city, comma and blank, state, blank, ZIP code, blank, zone. The separators
  // are written even when the part after them is empty.
  EXPECT_EQ(TextOf(items, u"forecasts.location"), u"Springfield, IL 62701 ") << "no zone: a blank after the ZIP";
  EXPECT_EQ(TextOf(items, u"forecasts.forecast[14].title"), u"Period 14");
  EXPECT_EQ(items.Find(u"forecasts.forecast[15].title"), nullptr);
  EXPECT_EQ(TextOf(items, u"forecasts.forecast[03].high"), u"63");
  EXPECT_EQ(items.Find(u"forecasts.forecast[03].high")->vt, VT_BSTR) << "highs are texts";
  EXPECT_EQ(TextOf(items, u"forecasts.forecast[03].high.unit"), u"\u00B0F");
  EXPECT_EQ(TextOf(items, u"forecasts.forecast[03].image.icon"), u"cloudy3.gif");

  CString detail;
  // The type and a location with only a city come before the check for periods. With state, ZIP
  // code and zone empty, the composite is "Peoria," and its three separating blanks.
  const std::string noPeriods =
      Weather("<aws:forecasts type='Weekend'><aws:location><aws:city>Peoria</aws:city></aws:location></aws:forecasts>");
  // A MissingElement status does not mean an untouched table: this call fails and still changes
  // the type and the location. The periods keep the fixture's titles.
  EXPECT_EQ(Parse(Feed::Forecast, noPeriods, items, &detail), FeedStatus::MissingElement);
  EXPECT_EQ(Text(detail), u"Missing expected XML Element 'forecast'.  Request invalid.");
  EXPECT_EQ(TextOf(items, u"forecasts.type"), u"Weekend") << "filled before the check, kept";
  EXPECT_EQ(TextOf(items, u"forecasts.location"), u"Peoria,   ");
  EXPECT_EQ(TextOf(items, u"forecasts.forecast[00].title"), u"Period 0");
}

// The list and the single station both read 'station' elements but use different keys:
// "station[NN]." with two digits for the list, "station." for the one.
TEST(StationParsers, ReadFiftyStationsOrTheOne) {
  FeedItems list;
  RegisterCatalog(Feed::StationList, list);
  ASSERT_EQ(Parse(Feed::StationList, Fixture("station_list.xml"), list), FeedStatus::Ok);
  EXPECT_EQ(TextOf(list, u"station[49].id"), u"ST49");
  EXPECT_EQ(TextOf(list, u"station[49].distance"), u"49.5");
  // Distance is a real, so its text is made from a number.
  EXPECT_EQ(list.Find(u"station[49].distance")->vt, VT_R4);
  // One station with just an id and a name overwrites those two items of entry 00. Its distance
  // and the whole of entry 01 stay from the list of fifty.
  const std::string one = Weather("<aws:station id='X' name='Only'/>");
  ASSERT_EQ(Parse(Feed::StationList, one, list), FeedStatus::Ok);
  EXPECT_EQ(TextOf(list, u"station[00].id"), u"X");
  EXPECT_EQ(TextOf(list, u"station[00].distance"), u"0.5") << "no distance attribute: unchanged";
  EXPECT_EQ(TextOf(list, u"station[01].id"), u"ST01");
  // An answer without a station fails and clears nothing, so the name from the previous answer is
  // still there.
  EXPECT_EQ(Parse(Feed::StationList, Weather(""), list), FeedStatus::MissingElement);
  EXPECT_EQ(TextOf(list, u"station[00].name"), u"Only");

  FeedItems info;
  RegisterCatalog(Feed::StationInfo, info);
  ASSERT_EQ(Parse(Feed::StationInfo, Fixture("station_info.xml"), info), FeedStatus::Ok);
  EXPECT_EQ(TextOf(info, u"station.name"), u"Lincoln & Park");
  EXPECT_EQ(TextOf(info, u"station.longitude"), u"-89.65");
}

// Dates have two layouts here: the current reading adds the hour and AM/PM, while today's forecast
// and the forecast entries stop at the year. The 24-hour item keeps 15 where the composite shows
// "03 PM".
TEST(AirQualityParser, ReadsBlocksDatesAndTenLinks) {
  FeedItems items;
  RegisterCatalog(Feed::AirQuality, items);
  ASSERT_EQ(Parse(Feed::AirQuality, Fixture("air_quality.xml"), items), FeedStatus::Ok);
  // The location key holds a composite and is also the prefix of other items, such as its
  // aqi-city, which has a value of its own.
  EXPECT_EQ(TextOf(items, u"airquality.location"), u"Springfield, IL ") << "no ZIP code: a blank at the end";
  EXPECT_EQ(TextOf(items, u"airquality.location.aqi-city"), u"Peoria");
  EXPECT_EQ(TextOf(items, u"airquality.current-reading.valid-date"), u"07/04/2007 03 PM");
  EXPECT_EQ(TextOf(items, u"airquality.current-reading.valid-date.hour.hour24"), u"15");
  EXPECT_EQ(TextOf(items, u"airquality.current-reading.valid-date.ampm.abbrv"), u"PM");
  EXPECT_EQ(TextOf(items, u"airquality.todays-forecast.valid-date"), u"07/04/2007");
  EXPECT_EQ(TextOf(items, u"airquality.todays-forecast.aqi-value"), u"42");
  EXPECT_EQ(items.Find(u"airquality.todays-forecast.aqi-value")->vt, VT_I4);
  EXPECT_EQ(TextOf(items, u"airquality.forecast[02].record-date"), u"07/05/2007");
  EXPECT_EQ(TextOf(items, u"airquality.forecast[03].ozone"), u"<none>") << "three forecasts in this response";
  EXPECT_EQ(TextOf(items, u"airquality.link[09].title"), u"Link 9");

  // This response has one link and no reading, so the reading's date must survive while link 00
  // changes.
  ASSERT_EQ(Parse(Feed::AirQuality,
                  Weather("<aws:air-quality><aws:link><aws:title>T</aws:title></aws:link>"
                          "</aws:air-quality>"),
                  items),
            FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"airquality.current-reading.valid-date"), u"07/04/2007 03 PM");
  EXPECT_EQ(TextOf(items, u"airquality.link[00].title"), u"T");
}

// The first day's date lacks its year and still makes a composite with -1. The second day's date
// item stays empty, so a composite is not made up for every day.
TEST(UltravioletParser, ReadsDaysWithoutRequiringThem) {
  FeedItems items;
  RegisterCatalog(Feed::Ultraviolet, items);
  ASSERT_EQ(Parse(Feed::Ultraviolet, Fixture("ultraviolet.xml"), items), FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"ultraviolet.forecast[00].uv-index"), u"7");
  EXPECT_EQ(TextOf(items, u"ultraviolet.forecast[00].record-date"), u"12/31/-1");
  EXPECT_EQ(TextOf(items, u"ultraviolet.forecast[01].uv-index"), u"0") << "not a number";
  EXPECT_EQ(TextOf(items, u"ultraviolet.forecast[01].record-date"), u"<none>");
  // A city alone is enough for Ok: the days are optional in this feed, whereas the forecast feed
  // fails without a period.
  ASSERT_EQ(Parse(Feed::Ultraviolet, Weather("<aws:ultraviolet><aws:city>Peoria</aws:city></aws:ultraviolet>"), items),
            FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"ultraviolet.city"), u"Peoria");
  EXPECT_EQ(TextOf(items, u"ultraviolet.forecast[00].uv-index"), u"7");
}

TEST(FeedParsers, AttributeTextIsDecodedAfterTheParser) {
  FeedItems items;
  // One item suffices, since the parser fills what is registered. The response below still carries
  // an empty 'forecast', without which the status would be MissingElement.
  items.Add(u"forecasts.type");
  // The parser delivers "Sat&amp;Sun"; the entity decoder makes it "Sat&Sun".
  ASSERT_EQ(
      Parse(Feed::Forecast, Weather("<aws:forecasts type='Sat&amp;amp;Sun'><aws:forecast/></aws:forecasts>"), items),
      FeedStatus::Ok);
  EXPECT_EQ(TextOf(items, u"forecasts.type"), u"Sat&Sun");
}

}  // namespace
}  // namespace nx::weather
