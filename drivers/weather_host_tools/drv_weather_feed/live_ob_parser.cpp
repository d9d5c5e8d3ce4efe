// The live observation: the children of aws:ob in the order the catalogue lists them, each a
// value, a value with its units (or another attribute), or a date element.
#include <array>

#include "drivers/weather_host_tools/drv_weather_feed/feed_parsers.h"

namespace nx::weather {
namespace {

// How a child element is read: it selects the reader call in FillLiveOb. The two date shapes share
// the date and time pattern and differ in the set of date items, SunDate using the one without the
// zone.
enum class Shape : std::uint8_t { Plain, WithAttribute, FullDate, SunDate };

// One row of the table. The kind matters just to Plain and WithAttribute, and the attribute just
// to WithAttribute; the date shapes ignore both. The defaults keep the rows short: a row that
// names no attribute reads "units".
struct ObChild {
  const WCHAR* name;
  Shape shape;
  ValueKind kind = ValueKind::Text;
  const WCHAR* attribute = u"units";
};

constexpr ValueKind kText = ValueKind::Text;
constexpr ValueKind kFloat = ValueKind::Float;

// The size must match the number of rows. A row too many does not compile, but a row too few
// leaves an entry with a null name that FillLiveOb would still walk. A new child needs a row here
// and the size raised by one; the loop needs a change just for a new shape.
constexpr std::array<ObChild, 42> kChildren{{
    {u"ob-date", Shape::FullDate},
    {u"station-id", Shape::Plain},
    {u"station", Shape::Plain},
    {u"city-state", Shape::WithAttribute, kText, u"zip"},
    {u"site-url", Shape::Plain},
    {u"aux-temp", Shape::WithAttribute, kFloat},
    {u"aux-temp-rate", Shape::WithAttribute, kFloat},
    {u"dew-point", Shape::WithAttribute, kFloat},
    {u"elevation", Shape::WithAttribute, ValueKind::Integer},
    {u"feels-like", Shape::WithAttribute, kFloat},
    {u"gust-time", Shape::FullDate},
    {u"gust-direction", Shape::Plain},
    {u"gust-speed", Shape::WithAttribute, kFloat},
    {u"humidity", Shape::WithAttribute, kFloat},
    {u"humidity-high", Shape::WithAttribute, kFloat},
    {u"humidity-low", Shape::WithAttribute, kFloat},
    {u"humidity-rate", Shape::Plain, kFloat},
    {u"indoor-temp", Shape::WithAttribute, kFloat},
    {u"indoor-temp-rate", Shape::WithAttribute, kFloat},
    {u"light", Shape::Plain, kFloat},
    {u"light-rate", Shape::Plain, kFloat},
    {u"moon-phase", Shape::WithAttribute, kText, u"moon-phase-img"},
    {u"pressure", Shape::WithAttribute, kFloat},
    {u"pressure-high", Shape::WithAttribute, kFloat},
    {u"pressure-low", Shape::WithAttribute, kFloat},
    {u"pressure-rate", Shape::WithAttribute, kFloat},
    {u"rain-month", Shape::WithAttribute, kFloat},
    {u"rain-rate", Shape::WithAttribute, kFloat},
    {u"rain-rate-max", Shape::WithAttribute, kFloat},
    {u"rain-today", Shape::WithAttribute, kFloat},
    {u"rain-year", Shape::WithAttribute, kFloat},
    {u"temp", Shape::WithAttribute, kFloat},
    {u"temp-high", Shape::WithAttribute, kFloat},
    {u"temp-low", Shape::WithAttribute, kFloat},
    {u"temp-rate", Shape::WithAttribute, kFloat},
    {u"sunrise", Shape::SunDate},
    {u"sunset", Shape::SunDate},
    {u"wet-bulb", Shape::WithAttribute, kFloat},
    {u"wind-speed", Shape::WithAttribute, kFloat},
    {u"wind-speed-avg", Shape::WithAttribute, kFloat},
    {u"wind-direction", Shape::Plain},
    {u"wind-direction-avg", Shape::Plain},
}};

}  // namespace

// Only the outer element is required. The results of the reads are not checked, so a child that a
// station doesn't send never turns the response into a failure.
const WCHAR* FillLiveOb(ResponseReader& reader, void* root) {
  void* ob = reader.Child(root, u"ob");
  if (ob == nullptr) return u"ob";
  for (const ObChild& child : kChildren) {
    // The element name serves twice: to find the child and, joined to "ob", as the item key.
    // Renaming a row therefore changes the key that tags must ask for as well.
    const std::u16string key = KeyOf(u"ob", child.name);
    switch (child.shape) {
      case Shape::Plain:
        reader.Value(ob, child.name, child.kind, key);
        break;
      case Shape::WithAttribute:
        // For "city-state" this reads the text with its "zip" attribute, for "temp" a float with
        // its "units".
        reader.ValueWithAttribute(ob, child.name, child.kind, key, child.attribute);
        break;
      case Shape::FullDate:
        reader.Date(ob, child.name, key, FullDateItems(), DatePattern::DateTime);
        break;
      case Shape::SunDate:
        reader.Date(ob, child.name, key, DateItemsWithoutZone(), DatePattern::DateTime);
        break;
    }
  }
  return nullptr;
}

}  // namespace nx::weather
