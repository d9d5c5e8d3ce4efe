// The weather forecast (up to 15 periods of texts, at least one required) and the ultraviolet
// forecast (up to 10 days of UV index).
#include <array>

#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"

namespace nx::weather {
namespace {

// Upper limits on the periods and days read; further elements in a response are ignored.
constexpr int kMaxForecasts = 15;
constexpr int kMaxUvDays = 10;

// The location is optional: without the element nothing is stored and the forecast still counts as
// complete.
void FillLocation(ResponseReader& reader, void* forecasts) {
  constexpr std::u16string_view kLocation = u"forecasts.location";
  void* location = reader.Child(forecasts, u"location");
  if (location == nullptr) return;
  // The joined text is built just when a tag asked for it. The flag also goes to TextPart, because
  // the parts are then needed here even if no tag asked for them singly.
  const bool composite = reader.Has(kLocation);
  const std::u16string city = reader.TextPart(location, u"city", KeyOf(kLocation, u"city"), composite);
  const std::u16string state = reader.TextPart(location, u"state", KeyOf(kLocation, u"state"), composite);
  const std::u16string zip = reader.TextPart(location, u"zip", KeyOf(kLocation, u"zip"), composite);
  const std::u16string zone = reader.TextPart(location, u"zone", KeyOf(kLocation, u"zone"), composite);
  if (!composite) return;
  CString text;
  // City "Salem", state "OR", zip "97301" and zone "Z1" give "Salem, OR 97301 Z1". An empty part
  // keeps its separators, so four empty parts give a comma and three spaces.
  text.Format(u"%s, %s %s %s", city.c_str(), state.c_str(), zip.c_str(), zone.c_str());
  reader.StoreText(kLocation, std::u16string(static_cast<const WCHAR*>(text)));
}

// Stores one period under its indexed key. Every value is text, the temperatures included; the
// image carries its icon attribute and the temperatures their unit.
void FillPeriod(ResponseReader& reader, void* forecast, std::u16string_view key) {
  reader.Value(forecast, u"title", ValueKind::Text, KeyOf(key, u"title"));
  reader.Value(forecast, u"short-title", ValueKind::Text, KeyOf(key, u"short-title"));
  reader.ValueWithAttribute(forecast, u"image", ValueKind::Text, KeyOf(key, u"image"), u"icon");
  reader.Value(forecast, u"description", ValueKind::Text, KeyOf(key, u"description"));
  reader.Value(forecast, u"prediction", ValueKind::Text, KeyOf(key, u"prediction"));
  reader.Value(forecast, u"short-prediction1", ValueKind::Text, KeyOf(key, u"short-prediction1"));
  reader.Value(forecast, u"short-prediction2", ValueKind::Text, KeyOf(key, u"short-prediction2"));
  reader.ValueWithAttribute(forecast, u"high", ValueKind::Text, KeyOf(key, u"high"), u"unit");
  reader.ValueWithAttribute(forecast, u"low", ValueKind::Text, KeyOf(key, u"low"), u"unit");
}

}  // namespace

const WCHAR* FillForecast(ResponseReader& reader, void* root) {
  void* forecasts = reader.Child(root, u"forecasts");
  if (forecasts == nullptr) return u"forecasts";
  reader.Attribute(forecasts, u"type", ValueKind::Text, u"forecasts.type");
  reader.Attribute(forecasts, u"date", ValueKind::Text, u"forecasts.date");
  // Type, date and location are stored before the first period is looked for, so a response
  // without periods still updates them although it is reported as incomplete.
  FillLocation(reader, forecasts);
  void* forecast = reader.Child(forecasts, u"forecast");
  if (forecast == nullptr) return u"forecast";
  // Stops at the fifteenth period or at the last one present. With 10 periods the loop ends after
  // ten and stores nothing for the other five.
  for (int i = 0; i < kMaxForecasts && forecast != nullptr; ++i) {
    FillPeriod(reader, forecast, IndexedKey(u"forecasts.forecast", i));
    forecast = reader.Next(forecast);
  }
  return nullptr;
}

// Just the outer element is required here: unlike FillForecast, a response without a single
// forecast day is a success.
const WCHAR* FillUltraviolet(ResponseReader& reader, void* root) {
  void* uv = reader.Child(root, u"ultraviolet");
  if (uv == nullptr) return u"ultraviolet";
  for (const WCHAR* name : {u"city", u"state", u"map-url", u"legend-url"}) {
    reader.Value(uv, name, ValueKind::Text, KeyOf(u"ultraviolet", name));
  }
  void* forecast = reader.Child(uv, u"forecast");
  for (int i = 0; i < kMaxUvDays && forecast != nullptr; ++i) {
    const std::u16string key = IndexedKey(u"ultraviolet.forecast", i);
    reader.Value(forecast, u"uv-index", ValueKind::Integer, KeyOf(key, u"uv-index"));
    // These dates are parsed with the day pattern, whereas the live observation's dates use the
    // date and time pattern.
    reader.Date(forecast, u"record-date", KeyOf(key, u"record-date"), DayDateItems(), DatePattern::Day);
    forecast = reader.Next(forecast);
  }
  return nullptr;
}

}  // namespace nx::weather
