// The alerts posted for the ZIP code: the count and area, then up to 10 alerts.
#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"

namespace nx::weather {
namespace {

constexpr int kMaxAlerts = 10;

void FillAlert(ResponseReader& reader, void* alert, std::u16string_view key) {
  reader.Value(alert, u"id", ValueKind::Text, KeyOf(key, u"id"));
  reader.Value(alert, u"type", ValueKind::Text, KeyOf(key, u"type"));
  reader.Value(alert, u"title", ValueKind::Text, KeyOf(key, u"title"));
  reader.Date(alert, u"posted-date", KeyOf(key, u"posted-date"), FullDateItems(), DatePattern::DateTime);
  reader.Date(alert, u"expires-date", KeyOf(key, u"expires-date"), FullDateItems(), DatePattern::DateTime);
  reader.Value(alert, u"msg-summary", ValueKind::Text, KeyOf(key, u"msg-summary"));
  reader.Value(alert, u"html-msg-body", ValueKind::Text, KeyOf(key, u"html-msg-body"));
}

}  // namespace

const WCHAR* FillAlerts(ResponseReader& reader, void* root) {
  void* alerts = reader.Child(root, u"alerts");
  if (alerts == nullptr) return u"alerts";
  reader.Attribute(alerts, u"count", ValueKind::Integer, u"alerts.count");
  for (const WCHAR* name : {u"state", u"fips", u"county", u"zip"}) {
    reader.Value(alerts, name, ValueKind::Text, KeyOf(u"alerts", name));
  }
  void* alert = reader.Child(alerts, u"alert");
  for (int i = 0; i < kMaxAlerts && alert != nullptr; ++i) {
    FillAlert(reader, alert, IndexedKey(u"alerts.alert", i));
    alert = reader.Next(alert);
  }
  return nullptr;
}

}  // namespace nx::weather
