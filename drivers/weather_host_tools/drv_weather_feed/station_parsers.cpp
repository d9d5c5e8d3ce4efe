// The station list (up to 50 stations) and the station information (one station): every item
// an attribute of aws:station.
#include <array>

#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"

namespace nx::weather {
namespace {

// Indexes run from 0 to 49, the range the tag catalog gives its station[%02d] rows with a count of
// 50, so the two numbers must change together.
constexpr int kMaxStations = 50;

struct StationAttribute {
  const WCHAR* name;
  ValueKind kind;
  bool inList;  // the station information has no distance
  bool inInfo;
};

constexpr std::array<StationAttribute, 9> kAttributes{{
    {u"id", ValueKind::Text, true, true},
    {u"name", ValueKind::Text, true, true},
    {u"city", ValueKind::Text, true, true},
    {u"state", ValueKind::Text, true, true},
    {u"zipcode", ValueKind::Text, true, true},
    {u"station-type", ValueKind::Text, true, true},
    {u"distance", ValueKind::Float, true, false},
    {u"latitude", ValueKind::Float, true, true},
    {u"longitude", ValueKind::Float, true, true},
}};

// The attribute's name is also the last part of the item key: latitude of the eighth station goes
// to station[07].latitude. Changing a name in the table therefore changes both what is read and
// where it is stored.
void FillStation(ResponseReader& reader, void* station, std::u16string_view key, bool list) {
  for (const StationAttribute& a : kAttributes) {
    if (list ? a.inList : a.inInfo) reader.Attribute(station, a.name, a.kind, KeyOf(key, a.name));
  }
}

}  // namespace

// Returns the name of the required element that wasn't found, or null on success.
const WCHAR* FillStationList(ResponseReader& reader, void* root) {
  void* station = reader.Child(root, u"station");
  if (station == nullptr) return u"station";
  // Stations after the fiftieth are ignored, and a shorter list leaves the items of the remaining
  // indexes untouched.
  for (int i = 0; i < kMaxStations && station != nullptr; ++i) {
    FillStation(reader, station, IndexedKey(u"station", i), true);
    station = reader.Next(station);
  }
  return nullptr;
}

const WCHAR* FillStationInfo(ResponseReader& reader, void* root) {
  void* station = reader.Child(root, u"station");
  if (station == nullptr) return u"station";
  FillStation(reader, station, u"station", false);
  return nullptr;
}

}  // namespace nx::weather
