// The reading rules every feed parser shares: elements of the service's namespace ("aws")
// found under their parent, item values stored by kind from element texts and attributes,
// texts through the entity decoder, and date elements with their parts and composite text.
// An element or attribute is read only when an item takes a value from it; what the response
// lacks leaves its items as they were.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/xml/xml_access.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_items.h"

namespace nx::weather {

// How a text of the response becomes an item's value.
enum class ValueKind : std::uint8_t {
  Text,     // decoded, stored as a string
  Integer,  // leading decimal number (as _wtol), else 0
  Float,    // leading number (as atof) as a 32-bit float, else 0.0
};

// The parts of a date element: each an attribute of one child element.
enum class DatePart : std::uint8_t {
  Year,
  Month,
  MonthText,
  MonthAbbrv,
  Day,
  DayText,
  DayAbbrv,
  Hour,
  Hour24,
  Minute,
  Second,
  AmPm,
  ZoneOffset,
  ZoneText,
  ZoneAbbrv,
};
inline constexpr std::size_t kDatePartCount = 15;

// A part that has an item, the key suffix after the date element's key.
struct DateItem {
  DatePart part;
  std::u16string_view suffix;
};

// The composite text of a date element.
enum class DatePattern : std::uint8_t {
  DateTime,  // "%02d/%02d/%d %02d:%02d:%02d %s %s": month, day, year, hour, minute, second, am-pm, zone
  Day,       // "%02d/%02d/%d": month, day, year
  DayHour,   // "%02d/%02d/%d %02d %s": month, day, year, hour, am-pm
};

// All fifteen parts; the first twelve (no time zone); the first five (a day date); and the
// current air-quality reading's (a day date, the hour, the 24-hour hour as ".hour.hour24" and
// the am-pm as ".ampm.abbrv").
std::span<const DateItem> FullDateItems();
std::span<const DateItem> DateItemsWithoutZone();
std::span<const DateItem> DayDateItems();
std::span<const DateItem> ReadingDateItems();

// The key of a child value: `base` "." `name`.
std::u16string KeyOf(std::u16string_view base, std::u16string_view name);
// `base` with "[NN]" for index `index`.
std::u16string IndexedKey(std::u16string_view base, int index);

class ResponseReader {
 public:
  ResponseReader(IXmlFile& xml, FeedItems& items) : m_xml(xml), m_items(items) {}

  // The document's root element, whatever its name; null without one.
  void* Root();
  // The first child element `name` of `parent`; null when there is none.
  void* Child(void* parent, const WCHAR* name);
  // The next following sibling of the same name; null after the last.
  void* Next(void* element);

  // The text of child `name` of `parent` into item `key`.
  void Value(void* parent, const WCHAR* name, ValueKind kind, std::u16string_view key);
  // Attribute `attribute` of `element` into item `key`.
  void Attribute(void* element, const WCHAR* attribute, ValueKind kind, std::u16string_view key);
  // The text of child `name` into item `key`, its attribute `attribute` (text) into
  // `key` "." `attribute`; the child is looked for when either item exists.
  void ValueWithAttribute(void* parent, const WCHAR* name, ValueKind kind, std::u16string_view key,
                          const WCHAR* attribute);
  // The decoded text of child `name`, stored into item `key` when it exists; empty when absent.
  // Read when the item exists or `needed` (a composite takes it).
  std::u16string TextPart(void* parent, const WCHAR* name, std::u16string_view key, bool needed);
  // Date element `name` of `parent`: its parts into `key` + suffix for each of `parts` whose
  // item exists, and the composite of `pattern` into `key` (parts missing: -1 and empty).
  void Date(void* parent, const WCHAR* name, std::u16string_view key, std::span<const DateItem> parts,
            DatePattern pattern);

  // Whether item `key` exists.
  bool Has(std::u16string_view key) { return m_items.Find(key) != nullptr; }
  // Stores `text` into item `key` when it exists.
  void StoreText(std::u16string_view key, const std::u16string& text);

 private:
  void Store(std::u16string_view key, ValueKind kind, const CString& raw);

  IXmlFile& m_xml;
  FeedItems& m_items;
};

}  // namespace nx::weather
