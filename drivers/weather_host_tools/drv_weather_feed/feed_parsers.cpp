/*
 * Picks the fill function of a feed and runs it on the loaded document, turning the element name
 * it returns into a status and a detail text. Filling and closing happen under the item lock, so a
 * reader that takes the lock never sees a half-stored response.
 */
#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"

#include <mutex>

#include "drivers/weather_host_tools/drv_weather_feed/strings.h"

namespace nx::weather {
namespace {

using Fill = const WCHAR* (*)(ResponseReader&, void*);

Fill FillOf(Feed feed) {
  switch (feed) {
    case Feed::StationList:
      return FillStationList;
    case Feed::StationInfo:
      return FillStationInfo;
    case Feed::LiveOb:
      return FillLiveOb;
    case Feed::Forecast:
      return FillForecast;
    case Feed::Alerts:
      return FillAlerts;
    case Feed::AirQuality:
      return FillAirQuality;
    case Feed::Ultraviolet:
      return FillUltraviolet;
  }
  return nullptr;
}

}  // namespace

FeedStatus ParseFeedResponse(Feed feed, IXmlFile& xml, FeedItems& items, CString& detail) {
  const WCHAR* missing = nullptr;
  {
    std::lock_guard lock(items.Lock());
    ResponseReader reader(xml, items);
    void* root = reader.Root();
    // Without a root no fill function is called, since each of them needs one to start from.
    missing = root == nullptr ? u"weather" : FillOf(feed)(reader, root);
    xml.Close();
  }
  if (missing == nullptr) return FeedStatus::Ok;
  CString format;
  format.LoadString(strings::kMissingElement);
  detail.Format(format, missing);
  return FeedStatus::MissingElement;
}

}  // namespace nx::weather
