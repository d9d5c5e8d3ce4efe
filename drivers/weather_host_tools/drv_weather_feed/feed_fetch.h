// One fetch of a feed: its request path, then exchanges with the service, each followed by the
// parse of the response into the feed's items, while attempts are left and the result is not
// a success (at most max(attempts, 1) exchanges). A failure's text names the feed, the path
// with the Service ID masked, the device and the detail of the last try.
#pragma once

#include "drivers/kit/transport/request_attempts.h"
#include "drivers/protocols/weather_feed/feed_request.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_exchange.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_items.h"

namespace nx::weather {

// Whose fetch it is, for the failure text: the channel's name is empty for a device without one.
struct FetchOwner {
  CString channel;
  CString device;
};

// The path with the Service ID, the value of its "PartnerId" key, made "****" (a plain
// replacement of the ID's text would also garble any other value or key that holds it).
std::string MaskedPath(const std::string& path);

FeedStatus ExecuteFetch(Feed feed, const FeedQuery& query, const ExchangeSettings& settings,
                        kit::RequestAttempts attempts, FeedExchange& exchange, CXmlFile& xml, FeedItems& items,
                        const FetchOwner& owner, CString& failureText);

}  // namespace nx::weather
