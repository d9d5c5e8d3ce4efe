#include "drivers/protocols/weather_feed/feed_request.h"

#include <array>

#include "platform/text/compare.h"
#include "platform/text/utf.h"

namespace nx::weather {
namespace {

struct FeedIdentity {
  std::u16string_view name;
  int requestType;
};

constexpr std::array<FeedIdentity, kFeedCount> kFeeds{{
    {u"StationList", 1},
    {u"StationInfo", 2},
    {u"LiveOb", 3},
    {u"Forecast", 4},
    {u"Alerts", 6},
    {u"AirQuality", 10},
    {u"Ultraviolet", 11},
}};

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::u16string_view FeedName(Feed feed) { return kFeeds[static_cast<std::size_t>(feed)].name; }

int RequestType(Feed feed) { return kFeeds[static_cast<std::size_t>(feed)].requestType; }

std::optional<Feed> FeedOfName(std::u16string_view name) {
  for (std::size_t i = 0; i < kFeeds.size(); ++i) {
    if (nx::text::CompareNoCase(kFeeds[i].name, name) == 0) return static_cast<Feed>(i);
  }
  return std::nullopt;
}

std::string PercentEncode(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char byte : nx::text::Utf16ToUtf8(text)) {
    const auto c = static_cast<unsigned char>(byte);
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string RequestPath(Feed feed, const FeedQuery& query) {
  std::string path =
      "/getxml.aspx?PartnerId=" + PercentEncode(query.serviceId) + "&RequestType=" + std::to_string(RequestType(feed));
  switch (feed) {
    case Feed::StationList:
      path += "&ZipCode=" + PercentEncode(query.zipCode) + "&ListType=" + std::to_string(query.listType);
      break;
    case Feed::StationInfo:
      path += "&StationId=" + PercentEncode(query.stationId);
      break;
    case Feed::LiveOb:
      path += "&StationID=" + PercentEncode(query.stationId) + "&UnitType=" + std::to_string(query.unitType);
      break;
    case Feed::Forecast:
      path += "&ZipCode=" + PercentEncode(query.zipCode) + "&UnitType=" + std::to_string(query.unitType) +
              "&ForecastType=" + std::to_string(query.forecastType);
      break;
    case Feed::Alerts:
    case Feed::AirQuality:
    case Feed::Ultraviolet:
      path += "&ZipCode=" + PercentEncode(query.zipCode);
      break;
  }
  return path;
}

std::string RequestText(std::string_view path, std::string_view host) {
  std::string text = "GET ";
  text.append(path);
  text += " HTTP/1.1\r\nHost: ";
  text.append(host);
  text += "\r\nConnection: Keep-Alive\r\n\r\n";
  return text;
}

}  // namespace nx::weather
