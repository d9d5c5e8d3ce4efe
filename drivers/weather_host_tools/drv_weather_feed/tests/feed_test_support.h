// What the weather driver's tests share: fixture responses read from their folder, a document
// loaded from response bytes as the exchange loads it, and the items of a feed's catalogue.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"

namespace nx::weather::test {

inline constexpr WCHAR kNamespace[] = u"xmlns:aws='urn:weather-feed:aws'";

inline std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(WEATHER_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string Weather(const std::string& inner) {
  return "<?xml version=\"1.0\"?><aws:weather xmlns:aws=\"urn:weather-feed:aws\">" + inner + "</aws:weather>";
}

// Every item of the feed's catalogue, registered once.
inline void RegisterCatalog(Feed feed, FeedItems& items) {
  const std::size_t prefix = FeedName(feed).size() + 1;
  for (const GeneratedTag& tag : SubscriptionTags(feed)) items.Add(std::u16string_view(tag.address).substr(prefix));
}

inline FeedStatus Parse(Feed feed, const std::string& response, FeedItems& items, CString* detail = nullptr) {
  CXmlFile xml;
  xml.AddNamespace(kNamespace);
  if (!xml.OpenBytes(response, nullptr)) return FeedStatus::NotXml;
  CString text;
  const FeedStatus status = ParseFeedResponse(feed, xml, items, text);
  if (detail != nullptr) *detail = text;
  return status;
}

inline std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

inline std::u16string TextOf(FeedItems& items, std::u16string_view key) {
  CVariantValue* value = items.Find(key);
  if (value == nullptr || value->vt == VT_EMPTY) return u"<none>";
  CString text;
  CVariantValue::ValueToText(*value, text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

}  // namespace nx::weather::test
