// A service's response, as the exchange receives it, scanned for its status, connection and
// body, and the body loaded and parsed by one of the seven feeds (the first byte chooses) into
// every item of its catalogue: no crash, no read past the input, and a scan that keeps its
// bounds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/xml/xml_file.h"
#include "drivers/protocols/weather_feed/response_scan.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"

namespace weather = nx::weather;

namespace {

weather::FeedItems& ItemsOf(weather::Feed feed) {
  static std::array<weather::FeedItems, weather::kFeedCount> all;
  weather::FeedItems& items = all[static_cast<std::size_t>(feed)];
  if (items.Empty()) {
    const std::size_t prefix = weather::FeedName(feed).size() + 1;
    for (const weather::GeneratedTag& tag : weather::SubscriptionTags(feed)) {
      items.Add(std::u16string_view(tag.address).substr(prefix));
    }
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto feed = static_cast<weather::Feed>(data[0] % weather::kFeedCount);
  const std::span<const std::uint8_t> response(data + 1, size - 1);
  const weather::ResponseScan scan = weather::ScanResponse(response);
  if (scan.statusText && scan.statusText->size() > weather::kStatusTextMax) std::abort();
  if (!scan.body) return 0;
  if (scan.body->size() > response.size() || scan.body->rfind("<?", 0) != 0) std::abort();
  if (scan.body->find('\0') != std::string::npos) std::abort();
  CXmlFile xml;
  xml.AddNamespace(u"xmlns:aws='urn:weather-feed:aws'");
  if (!xml.OpenBytes(*scan.body, nullptr)) return 0;
  CString detail;
  const weather::FeedStatus status = weather::ParseFeedResponse(feed, xml, ItemsOf(feed), detail);
  if (status != weather::FeedStatus::Ok && status != weather::FeedStatus::MissingElement) std::abort();
  if (xml.IsOpen()) std::abort();
  return 0;
}
