// The air quality index: the location, today's forecast, the current reading, up to 10 daily
// forecasts and up to 10 links. Its keys begin "airquality." for aws:air-quality.
#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"

namespace nx::weather {
namespace {

constexpr int kMaxForecasts = 10;
constexpr int kMaxLinks = 10;
constexpr std::u16string_view kBase = u"airquality";

void FillLocation(ResponseReader& reader, void* quality) {
  const std::u16string key = KeyOf(kBase, u"location");
  void* location = reader.Child(quality, u"location");
  if (location == nullptr) return;
  const bool composite = reader.Has(key);
  const std::u16string zip = reader.TextPart(location, u"zipcode", KeyOf(key, u"zipcode"), composite);
  const std::u16string city = reader.TextPart(location, u"city", KeyOf(key, u"city"), composite);
  const std::u16string state = reader.TextPart(location, u"state", KeyOf(key, u"state"), composite);
  reader.Value(location, u"aqi-city", ValueKind::Text, KeyOf(key, u"aqi-city"));
  reader.Value(location, u"aqi-state", ValueKind::Text, KeyOf(key, u"aqi-state"));
  if (!composite) return;
  CString text;
  text.Format(u"%s, %s %s", city.c_str(), state.c_str(), zip.c_str());
  reader.StoreText(key, std::u16string(static_cast<const WCHAR*>(text)));
}

// An index block: its texts, its index and its valid date by `dateItems` and `pattern`.
void FillIndexBlock(ResponseReader& reader, void* block, std::u16string_view key, std::span<const DateItem> dateItems,
                    DatePattern pattern) {
  for (const WCHAR* name : {u"city", u"state", u"action-day"}) {
    reader.Value(block, name, ValueKind::Text, KeyOf(key, name));
  }
  reader.Value(block, u"aqi-value", ValueKind::Integer, KeyOf(key, u"aqi-value"));
  reader.Value(block, u"aqi-category", ValueKind::Text, KeyOf(key, u"aqi-category"));
  reader.Date(block, u"valid-date", KeyOf(key, u"valid-date"), dateItems, pattern);
  for (const WCHAR* name : {u"pollutant-name", u"color-code", u"no2", u"so2", u"co", u"pm", u"ozone"}) {
    reader.Value(block, name, ValueKind::Text, KeyOf(key, name));
  }
}

}  // namespace

const WCHAR* FillAirQuality(ResponseReader& reader, void* root) {
  void* quality = reader.Child(root, u"air-quality");
  if (quality == nullptr) return u"air-quality";
  FillLocation(reader, quality);
  if (void* today = reader.Child(quality, u"todays-forecast")) {
    FillIndexBlock(reader, today, KeyOf(kBase, u"todays-forecast"), DayDateItems(), DatePattern::Day);
  }
  if (void* reading = reader.Child(quality, u"current-reading")) {
    FillIndexBlock(reader, reading, KeyOf(kBase, u"current-reading"), ReadingDateItems(), DatePattern::DayHour);
  }
  void* forecast = reader.Child(quality, u"forecast");
  for (int i = 0; i < kMaxForecasts && forecast != nullptr; ++i) {
    const std::u16string key = IndexedKey(KeyOf(kBase, u"forecast"), i);
    FillIndexBlock(reader, forecast, key, DayDateItems(), DatePattern::Day);
    reader.Date(forecast, u"record-date", KeyOf(key, u"record-date"), DayDateItems(), DatePattern::Day);
    forecast = reader.Next(forecast);
  }
  void* link = reader.Child(quality, u"link");
  for (int i = 0; i < kMaxLinks && link != nullptr; ++i) {
    const std::u16string key = IndexedKey(KeyOf(kBase, u"link"), i);
    for (const WCHAR* name : {u"type", u"title", u"url"}) reader.Value(link, name, ValueKind::Text, KeyOf(key, name));
    link = reader.Next(link);
  }
  return nullptr;
}

}  // namespace nx::weather
