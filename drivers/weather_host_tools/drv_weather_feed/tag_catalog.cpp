/*
 * Describes every tag the weather feeds can offer and expands those descriptions into the tags of
 * one feed. One function per group of feeds fills a builder with rows, and the builder's finished
 * rows are moved or copied into a single catalog, built on first use and constant afterwards.
 * Repeated elements are held as one row with a %02d placeholder and a count; SubscriptionTags
 * later turns such a row into numbered tags. The item paths must match the keys the feed parsers
 * store under, since a tag's address is made from the path.
 */
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nx::weather {
namespace {

// One part of a date element as a tag: the suffix is added to the element's item path, the tag to
// the family's name prefix. The phrase goes in parentheses in the description; the example is used
// with Ending::Example alone.
struct Member {
  std::u16string_view suffix;
  std::u16string_view tag;
  int type;
  std::u16string_view phrase;
  std::u16string_view example;
  bool time;  // hour onward
};

// The order matters, because families pick members by position: the five parts of a day date come
// first, the time of day follows, and the three time-zone parts are last. Inserting or moving an
// entry changes what kFirstFive and kFirstTwelve cover, and a new entry also needs its index in
// kAll.
constexpr std::array<Member, 15> kMembers{{
    {u"year.number", u"Year", kTypeLong, u"Year in numerical form", u"Ex. 2007", false},
    {u"month.number", u"Month", kTypeLong, u"Month in numerical form", u"Ex. 12", false},
    {u"month.text", u"MonthText", kTypeString, u"Month in full text form", u"Ex. December", false},
    {u"month.abbrv", u"MonthAbbrv", kTypeString, u"Month in abbreviated text form", u"Ex. Dec", false},
    {u"day.number", u"Day", kTypeLong, u"Day in numerical form", u"Ex. 31", false},
    {u"day.text", u"DayText", kTypeString, u"Day in full text form", u"Ex Monday", false},
    {u"day.abbrv", u"DayAbbrv", kTypeString, u"Day in abbreviated text form", u"Ex. Mon", false},
    {u"hour.number", u"Hour", kTypeLong, u"Hour", u"Ex. 11", true},
    {u"hour.hour-24", u"Hour24", kTypeLong, u"Hour in 24-hour format", u"Ex. 23", true},
    {u"minute.number", u"Minute", kTypeLong, u"Minute", u"Ex. 59", true},
    {u"second.number", u"Second", kTypeLong, u"Second", u"Ex. 59", true},
    {u"am-pm.abbrv", u"AMPM", kTypeString, u"AM/PM", u"Ex. PM", true},
    {u"time-zone.offset", u"TimeZoneOffset", kTypeLong, u"Time-zone as GMT numerical offset", u"Ex. -5", true},
    {u"time-zone.text", u"TimeZoneText", kTypeString, u"Time-zone in full text form", u"Ex. Eastern Standard Time",
     true},
    {u"time-zone.abbrv", u"TimeZoneAbbrv", kTypeString, u"Time-zone in abbreviated text form", u"Ex. EST", true},
}};

// Members of a family by their index in kMembers: all, the first twelve (no time zone), the
// first five (a day date).
constexpr std::array<std::size_t, 15> kAll{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Year through am-pm, indexes 0 to 11, for dates that come without a time zone, such as sunrise
// and sunset.
constexpr std::span<const std::size_t> kFirstTwelve = std::span(kAll).first(12);
// Year, month number, month text, abbreviated month and day number, indexes 0 to 4. The weekday's
// names at 5 and 6 are left out.
constexpr std::span<const std::size_t> kFirstFive = std::span(kAll).first(5);

// How a family's members end their description.
enum class Ending : std::uint8_t {
  Example,        // ". Ex. ..."
  FullStop,       // "."
  // For sunrise this gives "Date of last/next sunrise (Year in numerical form)." with a full stop,
  // but "Time of last/next sunrise (Hour)" without one.
  DateFullStop,   // "." after date members, nothing after time members
  ForecastValid,  // "The date (...) from which the forecast is valid.  This isn't ..."
  // Describe writes only the "The date (...)" form; the sentences for the time members are put
  // together in ReadingFamily.
  ReadingValid,   // the same for the current reading, "The time (...)" for its time members
  RecordDate,     // "The date (...) for which the forecast is valid"
};

// Collects the rows of one feed. The adding methods return the builder, so calls can be chained,
// and rows keep the order in which they were added. Take ends the work by handing the rows over.
class CatalogBuilder {
 public:
  explicit CatalogBuilder(Feed feed) : m_requestType(RequestType(feed)), m_feed(FeedName(feed)) {}

  // The defaults describe a single tag outside any subgroup. A count above 0 makes the row a
  // pattern for that many numbered tags, so its path and group should then carry %02d. The
  // initializers follow the field order of CatalogRow, and the final 1 is the generate flag, which
  // SubscriptionTags requires before it makes a tag.
  CatalogBuilder& Row(std::u16string_view path, std::u16string_view tag, int type, std::u16string_view description,
                      std::u16string_view group = {}, int count = 0) {
    m_rows.push_back({m_requestType, m_feed, std::u16string(path), std::u16string(tag), std::u16string(description),
                      std::u16string(group), type, count, 1});
    return *this;
  }

  // The rows of a date family: `members` of kMembers by index (count: the first N, or the list).
  CatalogBuilder& Family(std::u16string_view base, std::span<const std::size_t> members, std::u16string_view prefix,
                         std::u16string_view dateStem, std::u16string_view timeStem, Ending ending,
                         std::u16string_view group, int count = 0) {
    // Only the parts are added here. The composite text has the bare base as its path, so each
    // caller adds that row itself with Row. The indexes are used unchecked and must be below 15.
    for (const std::size_t index : members) {
      const Member& m = kMembers[index];
      AddMember(base, m.suffix, prefix, m.tag, m.type, Describe(m, dateStem, timeStem, ending), group, count);
    }
    return *this;
  }

  // The current air-quality reading's family: five date members, then its hour, 24-hour hour
  // and am-pm under their own spellings.
  CatalogBuilder& ReadingFamily(std::u16string_view base, std::u16string_view group) {
    // The stems are empty because the ReadingValid sentence is complete without them.
    Family(base, kFirstFive, u"ValidDate", {}, {}, Ending::ReadingValid, group);
    constexpr std::u16string_view kTime =
        u") from which the reading is valid.  This isn't the time that the data is for.";
    // These three can't come from kMembers: its 24-hour suffix is hour.hour-24 and its am-pm
    // suffix am-pm.abbrv, while the reading's items use hour.hour24 and ampm.abbrv. Taking the
    // shared members would produce addresses that name no stored item. The count is 0 because
    // there is one current reading.
    AddMember(base, u"hour.number", u"ValidDate", u"Hour", kTypeLong,
              std::u16string(u"The time (Hour in numerical form") + std::u16string(kTime), group, 0);
    AddMember(base, u"hour.hour24", u"ValidDate", u"Hour24", kTypeLong,
              std::u16string(u"The time (Hour in 24-hour format") + std::u16string(kTime), group, 0);
    AddMember(base, u"ampm.abbrv", u"ValidDate", u"AMPM", kTypeString,
              std::u16string(u"The time (AM/PM") + std::u16string(kTime), group, 0);
    return *this;
  }

  // Moves the rows out, so this must be the last call on a builder. Returning by value lets a
  // chain that began on a temporary builder end here, as the station list does.
  std::vector<CatalogRow> Take() { return std::move(m_rows); }

 private:
  // Joins the two halves of path and name: base ob.ob-date with suffix month.text and prefix Ob
  // with tag MonthText give the path ob.ob-date.month.text and the tag ObMonthText.
  void AddMember(std::u16string_view base, std::u16string_view suffix, std::u16string_view prefix,
                 std::u16string_view tag, int type, const std::u16string& description, std::u16string_view group,
                 int count) {
    std::u16string path(base);
    path += u'.';
    path += suffix;
    std::u16string name(prefix);
    name += tag;
    Row(path, name, type, description, group, count);
  }

  // Has two ways of working. The "valid" and record-date endings return a fixed sentence around
  // the member's phrase and ignore both stems; the others start from the stem that suits the
  // member and add the phrase and an ending.
  static std::u16string Describe(const Member& m, std::u16string_view dateStem, std::u16string_view timeStem,
                                 Ending ending) {
    const std::u16string phrase(m.phrase);
    switch (ending) {
      case Ending::ForecastValid:
        return u"The date (" + phrase +
               u") from which the forecast is valid.  This isn't the date that the data is for.";
      case Ending::ReadingValid:
        return u"The date (" + phrase +
               u") from which the reading is valid.  This isn't the date that the data is for.";
      case Ending::RecordDate:
        return u"The date (" + phrase + u") for which the forecast is valid";
      // Listed without a default so that the switch names each ending; these three share the text
      // built below.
      case Ending::Example:
      case Ending::FullStop:
      case Ending::DateFullStop:
        break;
    }
    // With Ending::Example, the abbreviated month of the observation date becomes "Date of
    // observation (Month in abbreviated text form). Ex. Dec", and its minute starts from "Time of
    // observation" instead.
    std::u16string text(m.time ? timeStem : dateStem);
    text += u" (" + phrase + u")";
    if (ending == Ending::Example) {
      text += u". ";
      // FullStop closes each description, whereas DateFullStop gets here with a full stop only for
      // date members.
      text += m.example;
    } else if (ending == Ending::FullStop || !m.time) {
      text += u".";
    }
    return text;
  }

  // The request type and feed name are set once by the constructor and copied into each row, so a
  // builder serves a single feed.
  int m_requestType;
  std::u16string m_feed;
  std::vector<CatalogRow> m_rows;
};

using B = CatalogBuilder;
constexpr int S = kTypeString;
constexpr int L = kTypeLong;
constexpr int F = kTypeFloat;

// Writes out the rows of the station list and derives those of the station information from them,
// so a text changed in the list changes in both feeds.
void AddStations(std::vector<CatalogRow>& all) {
  // The placeholder stays literal in the catalog. SubscriptionTags fills it in, giving Station_00
  // to Station_49.
  constexpr std::u16string_view g = u"Station_%02d";
  auto list =
      B(Feed::StationList)
          .Row(u"station[%02d].id", u"ID", S, u"Station's ID", g, 50)
          .Row(u"station[%02d].name", u"Name", S, u"Station's name", g, 50)
          .Row(u"station[%02d].city", u"City", S, u"Station's location (City)", g, 50)
          .Row(u"station[%02d].state", u"State", S, u"Station's location (State)", g, 50)
          .Row(u"station[%02d].zipcode", u"ZipCode", S, u"Station's location (ZipCode)", g, 50)
          .Row(u"station[%02d].station-type", u"Type", S,
               u"WeatherBug or NWS (National Weather Service) weather station", g, 50)
          .Row(u"station[%02d].distance", u"Distance", F, u"Station's location (Distance from target zipcode)", g, 50)
          .Row(u"station[%02d].latitude", u"Latitude", F, u"Station's location (Latitude coordinate)", g, 50)
          .Row(u"station[%02d].longitude", u"Longitude", F, u"Station's location (Longitude coordinate)", g, 50)
          .Take();
  // The station information shares the list's texts, without the distance.
  B info(Feed::StationInfo);
  for (const CatalogRow& row : list) {
    // The station information parser doesn't read the distance, so a tag for it would never
    // receive a value. The comparison is with the full path, which must stay identical to the one
    // in the list above.
    if (row.itemPath == u"station[%02d].distance") continue;
    std::u16string path = row.itemPath;
    // Removes the six characters of "[%02d]", turning station[%02d].id into station.id, the key
    // used for a single station. Each list path must contain the placeholder, because erase throws
    // when find returns npos.
    path.erase(path.find(u"[%02d]"), 6);
    // Group and count are left at their defaults, so each row yields one tag with no subgroup or
    // number.
    info.Row(path, row.tagName, row.dataType, row.description);
  }
  // The list is copied only after the loop has finished reading it, and it stands before the
  // station information in the catalog.
  all.insert(all.end(), list.begin(), list.end());
  for (CatalogRow& row : info.Take()) all.push_back(std::move(row));
}

// A measurement and its unit of measurement.
void Measured(B& b, std::u16string_view key, std::u16string_view tag, std::u16string_view description,
              std::u16string_view unitsDescription) {
  // For the key temp and tag Temp this makes the float ob.temp, named Temp, and the string
  // ob.temp.units, named TempUnits. The key is passed without the ob. prefix.
  const std::u16string path = u"ob." + std::u16string(key);
  b.Row(path, tag, F, description).Row(path + u".units", std::u16string(tag) + u"Units", S, unitsDescription);
}

// Chained calls alternate with calls to Measured, which takes the builder as an argument and so
// can't be part of a chain. All of them add to the same builder, in the order written.
void AddLiveOb(std::vector<CatalogRow>& all) {
  B b(Feed::LiveOb);
  // The fifteen parts go into the subgroup ObDateTime, while the composite tag of the same name
  // has no group and stands beside it. The gust time, sunrise and sunset follow this arrangement.
  b.Family(u"ob.ob-date", kAll, u"Ob", u"Date of observation", u"Time of observation", Ending::Example, u"ObDateTime")
      .Row(u"ob.ob-date", u"ObDateTime", S,
           u"Date & time of observation (Custom format).  Ex. 12/31/2007 11:59:59 PM EST")
      .Row(u"ob.station-id", u"StationID", S, u"Station's ID")
      .Row(u"ob.station", u"StationName", S, u"Station's name")
      .Row(u"ob.city-state", u"CityState", S, u"Station's location (City/State)")
      .Row(u"ob.city-state.zip", u"ZipCode", S, u"Station's location (ZipCode)")
      .Row(u"ob.site-url", u"SiteUrl", S, u"Web site for owner of station");
  Measured(b, u"aux-temp", u"AuxTemp", u"Temperature at the auxiliary probe for the station",
           u"Auxiliary temperature unit of measurement.");
  Measured(b, u"aux-temp-rate", u"AuxTempRate", u"Rate of change in temperature at the auxiliary probe",
           u"Auxiliary rate of change unit of measurement");
  Measured(b, u"dew-point", u"DewPoint", u"Temperature to which the air must be cooled to condense.",
           u"Dew-point unit of measurement");
  // Written out instead of using Measured, which makes its values floats, because the elevation is
  // an integer.
  b.Row(u"ob.elevation", u"Elevation", L, u"Elevation above sea level for this station")
      .Row(u"ob.elevation.units", u"ElevationUnits", S, u"Elevation unit of measurement");
  Measured(b, u"feels-like", u"FeelsLike", u"Wind Chill (cold temps) or Heat Index (hot temps) temperature",
           u"Feels-Like unit of measurement");
  b.Family(u"ob.gust-time", kAll, u"GustTime", u"Date of strongest wind gust recently recorded",
           u"Time of strongest wind gust recently recorded", Ending::FullStop, u"GustTime")
      .Row(u"ob.gust-time", u"GustTime", S, u"Date & time of strongest wind gust recently recorded (Custom format)")
      .Row(u"ob.gust-direction", u"GustDirection", S, u"Cardinal direction of strongest wind gust recently recorded");
  Measured(b, u"gust-speed", u"GustSpeed", u"Speed of strongest wind gust recently recorded",
           u"Gust speed unit of measurement");
  Measured(b, u"humidity", u"Humidity", u"Current relative humidity",
           u"Relative humidity (current) unit of measurement");
  Measured(b, u"humidity-high", u"HumidityHigh", u"Highest relative humidity measured today",
           u"Relative humidity (high) unit of measurement");
  Measured(b, u"humidity-low", u"HumidityLow", u"Lowest relative humidity measured today",
           u"Relative humidity (low) unit of measurement");
  // Has no units row, so it doesn't go through Measured; the two light values are added by hand
  // for the same reason.
  b.Row(u"ob.humidity-rate", u"HumidityRate", F, u"Rate of change in relative humidity");
  Measured(b, u"indoor-temp", u"IndoorTemp", u"Indoor temperature at the facility that hosts the station",
           u"Indoor temperature unit of measurement");
  Measured(b, u"indoor-temp-rate", u"IndoorTempRate",
           u"Rate of change in indoor temperature at the station's host facility",
           u"Indoor temperature rate of change unit of measurement");
  b.Row(u"ob.light", u"Light", F, u"Relative percentage of daylight currently at the station's location")
      .Row(u"ob.light-rate", u"LightRate", F, u"Rate of change in light at the station's location")
      .Row(u"ob.moon-phase", u"MoonPhase", S, u"Phase of the moon")
      .Row(u"ob.moon-phase.moon-phase-img", u"MoonPhaseImg", S, u"Moon phase image URL");
  Measured(b, u"pressure", u"Pressure", u"Current barometric pressure",
           u"Barometric pressure (current) unit of measurement");
  Measured(b, u"pressure-high", u"PressureHigh", u"Highest barometric pressure measured today",
           u"Barometric pressure (high) unit of measurement");
  Measured(b, u"pressure-low", u"PressureLow", u"Lowest barometric pressure measured today",
           u"Barometric pressure (low) unit of measurement");
  Measured(b, u"pressure-rate", u"PressureRate", u"Rate of change in barometric pressure",
           u"Barometric pressure rate of change unit of measurement");
  Measured(b, u"rain-month", u"RainMonth", u"Amount of rainfall so far this month",
           u"Month rainfall unit of measurement");
  Measured(b, u"rain-rate", u"RainRate", u"Current rate at which rain is falling",
           u"Rain rate (current) unit of measurement");
  Measured(b, u"rain-rate-max", u"RainRateMax", u"Maximum rate at which rain has fallen today",
           u"Rain rate (max) unit of measurement");
  Measured(b, u"rain-today", u"RainToday", u"Amount of rainfall so far today", u"Rainfall unit of measurement");
  Measured(b, u"rain-year", u"RainYear", u"Amount of rainfall so far this year", u"Year rainfall unit of measurement");
  Measured(b, u"temp", u"Temp", u"Current temperature", u"Temperature unit (current) of measurement");
  Measured(b, u"temp-high", u"TempHigh", u"Highest temperature measured today",
           u"Temperature unit (high) of measurement");
  Measured(b, u"temp-low", u"TempLow", u"Lowest temperature measured today", u"Temperature unit (low) of measurement");
  Measured(b, u"temp-rate", u"TempRate", u"Rate of change in temperature",
           u"Temperature rate of change unit of measurement");
  // Twelve members leave out the time zone, so sunrise and sunset have thirteen tags each,
  // counting the composite.
  b.Family(u"ob.sunrise", kFirstTwelve, u"Sunrise", u"Date of last/next sunrise", u"Time of last/next sunrise",
           Ending::DateFullStop, u"Sunrise")
      .Row(u"ob.sunrise", u"Sunrise", S, u"Date & time of last/next sunrise (Custom format)")
      .Family(u"ob.sunset", kFirstTwelve, u"Sunset", u"Date of last/next sunset", u"Time of last/next sunset",
              Ending::DateFullStop, u"Sunset")
      .Row(u"ob.sunset", u"Sunset", S, u"Date & time of last/next sunset (Custom format)");
  Measured(b, u"wet-bulb", u"WetBulb", u"Temperature at which no evaporation occurs and temperature stops dropping",
           u"Wet-bulb unit of measurement");
  Measured(b, u"wind-speed", u"WindSpeed", u"Current wind speed", u"Wind speed (current) unit of measurement");
  Measured(b, u"wind-speed-avg", u"WindSpeedAvg", u"Average speed of the wind so far today",
           u"Wind speed (average) unit of measurement");
  b.Row(u"ob.wind-direction", u"WindDirection", S, u"Current cardinal direction of the wind")
      .Row(u"ob.wind-direction-avg", u"WindDirectionAvg", S, u"Average cardinal direction of the wind so far today");
  for (CatalogRow& row : b.Take()) all.push_back(std::move(row));
}

// Seven rows describe the forecast as a whole and twelve repeat for each of fifteen periods, which
// makes 7 + 12 * 15 = 187 tags. The temperatures are strings here, unlike the float measurements
// of the live observations, and the date is one text without a family of parts.
void AddForecast(std::vector<CatalogRow>& all) {
  constexpr std::u16string_view g = u"Forecast_%02d";
  constexpr int n = 15;
  B b(Feed::Forecast);
  b.Row(u"forecasts.type", u"Type", S, u"Type of forecast (Detailed/Three-day/Two-day/Weekend/High/Low)")
      .Row(u"forecasts.date", u"DateTime", S, u"Date & time forecast was last updated")
      .Row(u"forecasts.location.city", u"City", S, u"Location (City) for this forecast", u"Location")
      .Row(u"forecasts.location.state", u"State", S, u"Location (State) for this forecast", u"Location")
      .Row(u"forecasts.location.zip", u"ZipCode", S, u"Location (Zip-Code) for this forecast", u"Location")
      .Row(u"forecasts.location.zone", u"Zone", S, u"Location (Zone) for this forecast", u"Location")
      .Row(u"forecasts.location", u"Location", S, u"Location for this forecast")
      .Row(u"forecasts.forecast[%02d].title", u"Title", S, u"Description of the time period for this forecast", g, n)
      .Row(u"forecasts.forecast[%02d].short-title", u"ShortTitle", S, u"Short description of forecast", g, n)
      .Row(u"forecasts.forecast[%02d].image", u"Image", S, u"URL to image that represents the forecast", g, n)
      .Row(u"forecasts.forecast[%02d].image.icon", u"ImageIcon", S, u"Image name that represents the forecast", g, n)
      .Row(u"forecasts.forecast[%02d].description", u"Description", S, u"Very short forecast description", g, n)
      .Row(u"forecasts.forecast[%02d].prediction", u"Prediction", S,
           u"Plain-text forecast.  Not available on High/Low forecasts", g, n)
      .Row(u"forecasts.forecast[%02d].short-prediction1", u"ShortPredictionLine1", S,
           u"Line 1 of the abbreviated plain-text forecast for High/Low forecasts only", g, n)
      .Row(u"forecasts.forecast[%02d].short-prediction2", u"ShortPredictionLine2", S,
           u"Line 2 of the abbreviated plain-text forecast for High/Low forecasts only", g, n)
      .Row(u"forecasts.forecast[%02d].high", u"HighTemp", S, u"Forecasted high temperature", g, n)
      .Row(u"forecasts.forecast[%02d].high.unit", u"HighTempUnit", S, u"High temperature unit of measurement", g, n)
      .Row(u"forecasts.forecast[%02d].low", u"LowTemp", S, u"Forecasted low temperature", g, n)
      .Row(u"forecasts.forecast[%02d].low.unit", u"LowTempUnit", S, u"Low temperature unit of measurement", g, n);
  for (CatalogRow& row : b.Take()) all.push_back(std::move(row));
}

// Five rows cover the whole response. Each of the ten alerts has five plain rows and two dates of
// sixteen rows, so 37 in all, and the feed comes to 5 + 37 * 10 = 375 tags. The date groups nest
// below the alert's group, as in Alert_03\PostedDate, with the number in the first part only.
void AddAlerts(std::vector<CatalogRow>& all) {
  constexpr std::u16string_view g = u"Alert_%02d";
  constexpr int n = 10;
  B b(Feed::Alerts);
  b.Row(u"alerts.count", u"Count", L, u"Number of alerts currently posted")
      .Row(u"alerts.state", u"State", S, u"Location (State) for this alert")
      .Row(u"alerts.fips", u"Fips", S, u"Location (Fips) for this alert")
      .Row(u"alerts.county", u"County", S, u"Location (County) for this alert")
      .Row(u"alerts.zip", u"Zip", S, u"Location (Zip-Code) for this alert")
      .Row(u"alerts.alert[%02d].id", u"ID", S, u"Alert ID number", g, n)
      .Row(u"alerts.alert[%02d].type", u"Type", S, u"Alert type", g, n)
      .Row(u"alerts.alert[%02d].title", u"Title", S, u"Alert title", g, n)
      .Family(u"alerts.alert[%02d].posted-date", kAll, u"PostedDate", u"Date alert was posted",
              u"Time alert was posted", Ending::Example, u"Alert_%02d\\PostedDate", n)
      .Row(u"alerts.alert[%02d].posted-date", u"PostedDate", S,
           u"Date & time alert was posted (Custom format).  Ex. 12/31/2007 11:59:59 PM EST", g, n)
      .Family(u"alerts.alert[%02d].expires-date", kAll, u"ExpiresDate", u"Date alert will expire",
              u"Time alert will expire", Ending::Example, u"Alert_%02d\\ExpiresDate", n)
      .Row(u"alerts.alert[%02d].expires-date", u"ExpiresDate", S,
           u"Date & time alert will expire (Custom format).  Ex. 12/31/2007 11:59:59 PM EST", g, n)
      .Row(u"alerts.alert[%02d].msg-summary", u"MsgSummary", S, u"Plain-text summary of the alert text", g, n)
      .Row(u"alerts.alert[%02d].html-msg-body", u"HTMLMsgBody", S,
           u"HTML formatted full text of the alert issued by the National Weather Service", g, n);
  for (CatalogRow& row : b.Take()) all.push_back(std::move(row));
}

// The texts and index of an air-quality index block, around its valid date.
void IndexBlock(B& b, const std::u16string& key, std::u16string_view group, std::u16string_view forWhat,
                std::u16string_view aqiDescription, int count, bool reading) {
  // An owning copy, because the date subgroups are formed with +, which doesn't join a string view
  // and a literal.
  const std::u16string g(group);
  b.Row(key + u".city", u"City", S, u"Location (City) for " + std::u16string(forWhat), g, count)
      .Row(key + u".state", u"State", S, u"Location (State) for " + std::u16string(forWhat), g, count)
      .Row(key + u".action-day", u"ActionDay", S, u"Whether or not voluntary action is being requested of the public",
           g, count)
      .Row(key + u".aqi-value", u"AQIValue", L, aqiDescription, g, count)
      .Row(key + u".aqi-category", u"AQICategory", S, u"Category air quality index fits into.  Ex. Unheathly", g,
           count);
  // ReadingFamily takes no count, and the composite row of this branch passes none either. A
  // reading block therefore has to be a single one with count 0; otherwise its date rows would
  // stay unnumbered while the rest were expanded.
  if (reading) {
    b.ReadingFamily(key + u".valid-date", g + u"\\ValidDate")
        .Row(key + u".valid-date", u"ValidDate", S,
             u"The date/time from which the reading is valid.  This isn't the date/time that the data is for.", g);
  } else {
    // The count goes to the parts as well as the composite, so that both are numbered together
    // with their block. The empty stems are unused with ForecastValid.
    b.Family(key + u".valid-date", kFirstFive, u"ValidDate", {}, {}, Ending::ForecastValid, g + u"\\ValidDate", count)
        .Row(key + u".valid-date", u"ValidDate", S,
             u"The date from which the forecast is valid.  This isn't the date that the data is for.", g, count);
  }
  b.Row(key + u".pollutant-name", u"PollutantName", S,
        u"Most major pollutant that is responsible for the air quality index", g, count)
      .Row(key + u".color-code", u"ColorCode", S, u"Color coding for the current air quality index", g, count)
      .Row(key + u".no2", u"NO2", S,
           u"Text description of what Nitrogen Dioxide means to the current air quality index", g, count)
      .Row(key + u".so2", u"SO2", S, u"Text description of what Sulfur Dioxide means to the current air quality index",
           g, count)
      .Row(key + u".co", u"CO", S, u"Text description of what Carbon Monoxide means to the current air quality index",
           g, count)
      .Row(key + u".pm", u"PM", S,
           u"Text description of what Particulate Matter means to the current air quality index", g, count)
      .Row(key + u".ozone", u"Ozone", S, u"Text description of what Ozone means to the current air quality index", g,
           count);
}

// Three blocks share the rows of IndexBlock: today's forecast and the current reading occur once,
// and the forecast list has ten entries. The key, group and count passed for a block must agree:
// %02d appears in the key and group exactly where the count is above 0.
void AddAirQuality(std::vector<CatalogRow>& all) {
  B b(Feed::AirQuality);
  b.Row(u"airquality.location", u"Location", S, u"Location for the specified Zip-Code")
      .Row(u"airquality.location.zipcode", u"ZipCode", S, u"Location (Zip-Code) for the specified Zip-Code",
           u"Location")
      .Row(u"airquality.location.city", u"City", S, u"Location (City) for the specified Zip-Code", u"Location")
      .Row(u"airquality.location.state", u"State", S, u"Location (State) for the specified Zip-Code", u"Location")
      .Row(u"airquality.location.aqi-city", u"AQICity", S, u"Location (City) of the air quality sensors", u"Location")
      .Row(u"airquality.location.aqi-state", u"AQIState", S, u"Location (State) of the air quality sensors",
           u"Location");
  IndexBlock(b, u"airquality.todays-forecast", u"TodaysForecast", u"this forecast", u"Forecasted air quality index", 0,
             false);
  IndexBlock(b, u"airquality.current-reading", u"CurrentReading", u"this current reading", u"Current air quality index",
             0, true);
  IndexBlock(b, u"airquality.forecast[%02d]", u"Forecast_%02d", u"this forecast", u"Forecasted air quality index", 10,
             false);
  // The record date belongs to the forecast list alone, so it is added here and not in IndexBlock.
  // It tells which day an entry is about, while the valid date tells from when the forecast holds.
  b.Family(u"airquality.forecast[%02d].record-date", kFirstFive, u"RecordDate", {}, {}, Ending::RecordDate,
           u"Forecast_%02d\\RecordDate", 10)
      .Row(u"airquality.forecast[%02d].record-date", u"RecordDate", S, u"The date for which the forecast is valid",
           u"Forecast_%02d", 10)
      .Row(u"airquality.link[%02d].type", u"LinkType", S, u"Related information (type)", u"Link_%02d", 10)
      .Row(u"airquality.link[%02d].title", u"LinkTitle", S, u"Related information (title)", u"Link_%02d", 10)
      .Row(u"airquality.link[%02d].url", u"LinkURL", S, u"Related information (URL)", u"Link_%02d", 10);
  for (CatalogRow& row : b.Take()) all.push_back(std::move(row));
}

// Four single rows, then ten forecasts of seven rows each: the index, five date parts and the
// composite date. That makes 4 + 7 * 10 = 74 tags.
void AddUltraviolet(std::vector<CatalogRow>& all) {
  B b(Feed::Ultraviolet);
  b.Row(u"ultraviolet.city", u"City", S, u"Location (City) of the closest UV sensor")
      .Row(u"ultraviolet.state", u"State", S, u"Location (State) of the closest UV sensor")
      .Row(u"ultraviolet.map-url", u"MapURL", S, u"URL to image that depicts current UV Index across the nation")
      .Row(u"ultraviolet.legend-url", u"LegendURL", S, u"URL to image that depicts the legend for the map image")
      .Row(u"ultraviolet.forecast[%02d].uv-index", u"UVIndex", L, u"The actual UV Index number for this forecast date",
           u"Forecast_%02d", 10)
      .Family(u"ultraviolet.forecast[%02d].record-date", kFirstFive, u"RecordDate", {}, {}, Ending::RecordDate,
              u"Forecast_%02d\\RecordDate", 10)
      .Row(u"ultraviolet.forecast[%02d].record-date", u"RecordDate", S, u"The date for which the forecast is valid",
           u"Forecast_%02d", 10);
  for (CatalogRow& row : b.Take()) all.push_back(std::move(row));
}

std::vector<CatalogRow> BuildCatalog() {
  std::vector<CatalogRow> all;
  // Reserving only saves reallocations while the rows are gathered; the vector still grows if the
  // constant is smaller than the real number of rows.
  all.reserve(kTagCatalogRows);
  // The order of these calls is the order of the catalog, and so of the rows seen by whoever walks
  // it.
  AddStations(all);
  AddLiveOb(all);
  AddForecast(all);
  AddAlerts(all);
  AddAirQuality(all);
  AddUltraviolet(all);
  return all;
}

// `pattern` with its "%02d" replaced by the two digits of `index`.
std::u16string WithIndex(std::u16string pattern, int index) {
  const std::size_t at = pattern.find(u"%02d");
  // Text without a placeholder comes back unchanged, which suits a numbered row whose group is
  // fixed.
  if (at == std::u16string::npos) return pattern;
  // Index 7 gives "07" and 34 gives "34". Only the last two digits are kept, so 100 would repeat
  // "00"; the counts in the catalog end at 50.
  const std::u16string digits{static_cast<char16_t>(u'0' + index / 10 % 10), static_cast<char16_t>(u'0' + index % 10)};
  // Replaces the four characters of the first placeholder only, so a pattern can hold one index.
  return pattern.replace(at, 4, digits);
}

}  // namespace

// The first call builds the catalog, and the language guarantees that this happens once even when
// threads arrive together. The vector is const and static, so the span stays usable for the rest
// of the program's normal run.
std::span<const CatalogRow> TagCatalog() {
  static const std::vector<CatalogRow> catalog = BuildCatalog();
  return catalog;
}

// Walks the whole catalog and expands the rows of one feed, keeping their order; the numbered tags
// of a row stand next to each other. A feed without matching rows gives an empty vector.
std::vector<GeneratedTag> SubscriptionTags(Feed feed) {
  std::vector<GeneratedTag> tags;
  const int requestType = RequestType(feed);
  for (const CatalogRow& row : TagCatalog()) {
    // Rows are matched by request type, not by feed name, and any generate value other than 1
    // keeps a row out.
    if (row.requestType != requestType || row.generate != 1) continue;
    const std::u16string group = row.feed + u"\\" + row.group;
    // The address is the feed's name, a dot and the item path, so a changed path in the catalog
    // also changes the address of the generated tag.
    const std::u16string address = row.feed + u"." + row.itemPath;
    // A count of 0 still needs one pass for its single tag, hence the maximum with 1; a count of
    // 50 runs through indexes 0 to 49.
    for (int i = 0; i < std::max(row.count, 1); ++i) {
      // Separates a count of 0 from a count of 1: both make one tag, but the latter has its
      // placeholder replaced by 00.
      const bool indexed = row.count > 0;
      // Group and address receive the same index, while the name and description are shared by all
      // repeats. The numbered group is what keeps the names apart, as with ID in Station_00 and
      // again in Station_01.
      tags.push_back({indexed ? WithIndex(group, i) : group, row.tagName, indexed ? WithIndex(address, i) : address,
                      row.description, row.dataType});
    }
  }
  return tags;
}

}  // namespace nx::weather
