/*
 * Runs a fetch as a loop of exchange and parse over one document object, and turns the last
 * failure into a readable text. The path is built and masked once before the loop, so each try
 * sends the same request. The real path goes only to the exchange, while the failure text is made
 * from the masked one.
 */
#include "drivers/weather_host_tools/drv_weather_feed/feed_fetch.h"

#include <algorithm>

#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "platform/text/ansi.h"

namespace nx::weather {

std::string MaskedPath(const std::string& path) {
  constexpr std::string_view kKey = "PartnerId=";
  std::string masked = path;
  const std::size_t key = masked.find(kKey);
  if (key == std::string::npos) return masked;
  const std::size_t value = key + kKey.size();
  // The key may be the last in the path: find then gives npos, which min cuts to the text's end.
  // "a?PartnerId=x7&z=1" becomes "a?PartnerId=****&z=1", and an empty value stays empty.
  const std::size_t end = std::min(masked.find('&', value), masked.size());
  if (end > value) masked.replace(value, end - value, "****");
  return masked;
}

FeedStatus ExecuteFetch(Feed feed, const FeedQuery& query, const ExchangeSettings& settings,
                        kit::RequestAttempts attempts, FeedExchange& exchange, CXmlFile& xml, FeedItems& items,
                        const FetchOwner& owner, CString& failureText) {
  const std::string path = RequestPath(feed, query);
  const std::string masked = MaskedPath(path);
  CString detail;
  FeedStatus status = FeedStatus::Ok;
  do {
    ExchangeResult result = exchange.Exchange(path, masked, settings, xml);
    status = result.status;
    detail = result.detail;
    // A response without a required element is a failed try too, so it is fetched again while
    // attempts last.
    if (status == FeedStatus::Ok) status = ParseFeedResponse(feed, xml, items, detail);
    if (status == FeedStatus::Ok) return status;
  } while (attempts.Spend());
  // A parse has closed the document already; this covers one still open after a failed exchange.
  if (xml.IsOpen()) xml.Close();
  const std::u16string shownPath = nx::text::AnsiToUtf16(masked);
  const std::u16string feedName(FeedName(feed));
  CString format;
  if (!owner.channel.IsEmpty()) {
    format.LoadString(strings::kFeedFailedOnChannelDevice);
    failureText.Format(format, feedName.c_str(), shownPath.c_str(), static_cast<const WCHAR*>(owner.channel),
                       static_cast<const WCHAR*>(owner.device), static_cast<const WCHAR*>(detail));
  } else {
    format.LoadString(strings::kFeedFailedOnDevice);
    failureText.Format(format, feedName.c_str(), shownPath.c_str(), static_cast<const WCHAR*>(owner.device),
                       static_cast<const WCHAR*>(detail));
  }
  return status;
}

}  // namespace nx::weather
