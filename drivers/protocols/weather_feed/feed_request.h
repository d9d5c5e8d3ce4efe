// The requests of the weather data service: the path and query of each feed's GET, with every
// value percent-encoded (so that no stored text can end the request line or add a header), and
// the request text that carries it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::weather {

// The feeds and their request types.
enum class Feed : std::uint8_t { StationList, StationInfo, LiveOb, Forecast, Alerts, AirQuality, Ultraviolet };
inline constexpr int kFeedCount = 7;

std::u16string_view FeedName(Feed feed);
int RequestType(Feed feed);
// The feed of a name, compared ignoring case.
std::optional<Feed> FeedOfName(std::u16string_view name);

// What the query of a feed's request takes from the channel and the device.
struct FeedQuery {
  std::u16string serviceId{};
  std::u16string zipCode{};
  std::u16string stationId{};
  int listType = 0;      // StationList
  int unitType = 0;      // LiveOb, Forecast
  int forecastType = 1;  // Forecast
};

// Text as UTF-8 with every byte outside the unreserved characters (letters, digits, "-._~")
// written as "%XX".
std::string PercentEncode(std::u16string_view text);
// The text of a percent-encoded query value; nothing when a '%' is not followed by two
// hexadecimal digits.
std::optional<std::string> PercentDecode(std::string_view text);

// "/getxml.aspx?PartnerId=...&RequestType=..." with the feed's further keys.
std::string RequestPath(Feed feed, const FeedQuery& query);
// The GET of `path` on `host`, asking to keep the connection.
std::string RequestText(std::string_view path, std::string_view host);

}  // namespace nx::weather
