// The parsers of the seven feeds' responses: each reads the loaded document into the feed's
// items under the item lock, closes the document, and returns Ok, or MissingElement with the
// detail text naming the required element that is missing ("weather", "station", "ob",
// "forecasts", "forecast", "alerts", "air-quality", "ultraviolet").
#pragma once

#include "common/xml/xml_access.h"
#include "drivers/protocols/weather_feed/feed_request.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_items.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_status.h"
#include "drivers/weather_host_tools/drv_weather_feed/response_reader.h"
#include "platform/mfc/cstring.h"

namespace nx::weather {

FeedStatus ParseFeedResponse(Feed feed, IXmlFile& xml, FeedItems& items, CString& detail);

// One feed's items from the document's root; the name of a required element that is
// missing, or null.
const WCHAR* FillStationList(ResponseReader& reader, void* root);
const WCHAR* FillStationInfo(ResponseReader& reader, void* root);
const WCHAR* FillLiveOb(ResponseReader& reader, void* root);
const WCHAR* FillForecast(ResponseReader& reader, void* root);
const WCHAR* FillUltraviolet(ResponseReader& reader, void* root);
const WCHAR* FillAlerts(ResponseReader& reader, void* root);
const WCHAR* FillAirQuality(ResponseReader& reader, void* root);

}  // namespace nx::weather
