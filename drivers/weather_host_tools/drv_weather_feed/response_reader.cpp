/*
 * Copies chosen parts of an XML weather response into the items that exist for their keys. A
 * caller walks the elements with Root, Child and Next and names a key for each value; the readers
 * first ask whether the key is wanted and only then search the XML. Store converts the raw text to
 * the item's kind, and a missing element or attribute leaves its item as it was. Date also joins
 * several attributes into one readable text. Elements fetched with a false last argument are held
 * until ReleaseElement, as Date and ValueWithAttribute show.
 */
#include "drivers/weather_host_tools/drv_weather_feed/response_reader.h"

#include <array>
#include <cstdio>

#include "drivers/weather_host_tools/drv_weather_feed/html_entities.h"
#include "platform/text/ansi.h"
#include "platform/text/numbers.h"

namespace nx::weather {
namespace {

constexpr const WCHAR* kPrefix = u"aws";
// A float's text is read as its first 256 8-bit characters.
constexpr std::size_t kFloatTextMax = 256;

// Where one date part is found: an attribute of a child of the date element, and whether it is
// read as an integer or as text.
struct PartSource {
  const WCHAR* child;
  const WCHAR* attribute;
  bool number;
};

// Row i belongs to the DatePart of value i, because Date walks this table by index. A part added
// to the enum needs its row at the same place.
constexpr std::array<PartSource, kDatePartCount> kPartSources{{
    {u"year", u"number", true},
    {u"month", u"number", true},
    {u"month", u"text", false},
    {u"month", u"abbrv", false},
    {u"day", u"number", true},
    {u"day", u"text", false},
    {u"day", u"abbrv", false},
    {u"hour", u"number", true},
    {u"hour", u"hour-24", true},
    {u"minute", u"number", true},
    {u"second", u"number", true},
    {u"am-pm", u"abbrv", false},
    {u"time-zone", u"offset", true},
    {u"time-zone", u"text", false},
    {u"time-zone", u"abbrv", false},
}};

// The order carries meaning: the shorter lists are cut from the front of this one. The first 5 end
// with the day's number and the first 12 end with am-pm, just before the time zone.
constexpr std::array<DateItem, kDatePartCount> kFullDate{{
    {DatePart::Year, u".year.number"},
    {DatePart::Month, u".month.number"},
    {DatePart::MonthText, u".month.text"},
    {DatePart::MonthAbbrv, u".month.abbrv"},
    {DatePart::Day, u".day.number"},
    {DatePart::DayText, u".day.text"},
    {DatePart::DayAbbrv, u".day.abbrv"},
    {DatePart::Hour, u".hour.number"},
    {DatePart::Hour24, u".hour.hour-24"},
    {DatePart::Minute, u".minute.number"},
    {DatePart::Second, u".second.number"},
    {DatePart::AmPm, u".am-pm.abbrv"},
    {DatePart::ZoneOffset, u".time-zone.offset"},
    {DatePart::ZoneText, u".time-zone.text"},
    {DatePart::ZoneAbbrv, u".time-zone.abbrv"},
}};

// Only the keys are spelled differently here, with hour24 and ampm; the XML names still come from
// kPartSources.
constexpr std::array<DateItem, 8> kReadingDate{{
    {DatePart::Year, u".year.number"},
    {DatePart::Month, u".month.number"},
    {DatePart::MonthText, u".month.text"},
    {DatePart::MonthAbbrv, u".month.abbrv"},
    {DatePart::Day, u".day.number"},
    {DatePart::Hour, u".hour.number"},
    {DatePart::Hour24, u".hour.hour24"},
    {DatePart::AmPm, u".ampm.abbrv"},
}};

// Each list has to name every part that Composite formats for its pattern, since Date reads no
// others on the composite's behalf.
constexpr DatePart kDateTimeParts[] = {DatePart::Month,  DatePart::Day,    DatePart::Year, DatePart::Hour,
                                       DatePart::Minute, DatePart::Second, DatePart::AmPm, DatePart::ZoneAbbrv};
constexpr DatePart kDayParts[] = {DatePart::Month, DatePart::Day, DatePart::Year};
constexpr DatePart kDayHourParts[] = {DatePart::Month, DatePart::Day, DatePart::Year, DatePart::Hour, DatePart::AmPm};

std::span<const DatePart> CompositeParts(DatePattern pattern) {
  switch (pattern) {
    case DatePattern::DateTime:
      return kDateTimeParts;
    case DatePattern::Day:
      return kDayParts;
    case DatePattern::DayHour:
      return kDayHourParts;
  }
  return {};
}

std::size_t IndexOf(DatePart part) { return static_cast<std::size_t>(part); }

std::u16string Decoded(const CString& raw) {
  std::u16string text(static_cast<const WCHAR*>(raw), static_cast<std::size_t>(raw.GetLength()));
  DecodeHtmlEntities(text);
  return text;
}

std::int32_t IntegerOf(const CString& raw) {
  return nx::text::ParseLong(std::u16string_view(raw, static_cast<std::size_t>(raw.GetLength()))).value;
}

// The values of a date element's parts, as the composite reads them.
struct DateValues {
  std::array<std::int32_t, kDatePartCount> numbers;
  std::array<std::u16string, kDatePartCount> texts;
  // Marks a number as absent with -1, because 0 is a real value for minutes and seconds.
  DateValues() { numbers.fill(-1); }
};

// For month 3, day 7, year 2024, hour 4, minute 5, second 9, PM and EST, DateTime gives
// "03/07/2024 04:05:09 PM EST", Day gives "03/07/2024" and DayHour gives "03/07/2024 04 PM".
CString Composite(DatePattern pattern, const DateValues& v) {
  const auto n = [&](DatePart part) { return v.numbers[IndexOf(part)]; };
  const auto t = [&](DatePart part) { return v.texts[IndexOf(part)].c_str(); };
  CString text;
  switch (pattern) {
    case DatePattern::DateTime:
      text.Format(u"%02d/%02d/%d %02d:%02d:%02d %s %s", n(DatePart::Month), n(DatePart::Day), n(DatePart::Year),
                  n(DatePart::Hour), n(DatePart::Minute), n(DatePart::Second), t(DatePart::AmPm),
                  t(DatePart::ZoneAbbrv));
      break;
    case DatePattern::Day:
      text.Format(u"%02d/%02d/%d", n(DatePart::Month), n(DatePart::Day), n(DatePart::Year));
      break;
    case DatePattern::DayHour:
      text.Format(u"%02d/%02d/%d %02d %s", n(DatePart::Month), n(DatePart::Day), n(DatePart::Year), n(DatePart::Hour),
                  t(DatePart::AmPm));
      break;
  }
  return text;
}

}  // namespace

std::span<const DateItem> FullDateItems() { return kFullDate; }
std::span<const DateItem> DateItemsWithoutZone() { return std::span(kFullDate).first(12); }
std::span<const DateItem> DayDateItems() { return std::span(kFullDate).first(5); }
std::span<const DateItem> ReadingDateItems() { return kReadingDate; }

std::u16string KeyOf(std::u16string_view base, std::u16string_view name) {
  std::u16string key(base);
  key += u'.';
  key += name;
  return key;
}

// Writes exactly two digits, so 7 becomes [07] and 50 becomes [50]. Indexes must lie between 0 and
// 99: 107 would give [07] again.
std::u16string IndexedKey(std::u16string_view base, int index) {
  std::u16string key(base);
  key += u'[';
  key += static_cast<char16_t>(u'0' + index / 10 % 10);
  key += static_cast<char16_t>(u'0' + index % 10);
  key += u']';
  return key;
}

void* ResponseReader::Root() { return m_xml.GetElement(nullptr, kPrefix, u"weather", false); }

// Passes a null parent on as null, so a chain of lookups needs one test at its end. A non-null
// result is the caller's to release.
void* ResponseReader::Child(void* parent, const WCHAR* name) {
  return parent == nullptr ? nullptr : m_xml.GetElement(parent, kPrefix, name, false);
}

void* ResponseReader::Next(void* element) { return m_xml.GetNextElement(element, false); }

// A key without an item is ignored, which lets callers store a value without asking first.
void ResponseReader::Store(std::u16string_view key, ValueKind kind, const CString& raw) {
  CVariantValue* item = m_items.Find(key);
  if (item == nullptr) return;
  switch (kind) {
    case ValueKind::Text:
      item->SetString(Decoded(raw).c_str());
      break;
    case ValueKind::Integer:
      item->SetLong(IntegerOf(raw));
      break;
    case ValueKind::Float: {
      std::string narrow = nx::text::Utf16ToAnsi(std::u16string_view(raw, static_cast<std::size_t>(raw.GetLength())));
      if (narrow.size() > kFloatTextMax) narrow.resize(kFloatTextMax);
      item->SetFloat(static_cast<float>(nx::text::ParseDouble(std::string_view(narrow)).value));
      break;
    }
  }
}

// Takes text that is already decoded; sending it through Store would decode it a second time.
void ResponseReader::StoreText(std::u16string_view key, const std::u16string& text) {
  if (CVariantValue* item = m_items.Find(key)) item->SetString(text.c_str());
}

void ResponseReader::Value(void* parent, const WCHAR* name, ValueKind kind, std::u16string_view key) {
  if (parent == nullptr || !Has(key)) return;
  CString raw;
  if (m_xml.ReadElement(parent, kPrefix, name, true, raw) != nullptr) Store(key, kind, raw);
}

void ResponseReader::Attribute(void* element, const WCHAR* attribute, ValueKind kind, std::u16string_view key) {
  if (element == nullptr || !Has(key)) return;
  CString raw;
  if (m_xml.ReadAttribute(element, attribute, raw)) Store(key, kind, raw);
}

// Fills two items from one element: its text under the key and the attribute under the key plus a
// dot and the attribute's name, so "temp" with "units" also fills "temp.units". Either item alone
// is reason enough to read.
void ResponseReader::ValueWithAttribute(void* parent, const WCHAR* name, ValueKind kind, std::u16string_view key,
                                        const WCHAR* attribute) {
  const std::u16string attributeKey = KeyOf(key, attribute);
  if (parent == nullptr || (!Has(key) && !Has(attributeKey))) return;
  CString raw;
  // The element is kept open here, unlike in Value, because the attribute is still to be read from
  // it.
  void* element = m_xml.ReadElement(parent, kPrefix, name, false, raw);
  if (element == nullptr) return;
  Store(key, kind, raw);
  Attribute(element, attribute, ValueKind::Text, attributeKey);
  m_xml.ReleaseElement(element);
}

// With `needed` set, the text is read and returned even if no item has the key, for a caller that
// builds something else from it. An empty result can mean an absent element, an empty one or a key
// nobody wants.
std::u16string ResponseReader::TextPart(void* parent, const WCHAR* name, std::u16string_view key, bool needed) {
  if (parent == nullptr || (!needed && !Has(key))) return {};
  CString raw;
  if (m_xml.ReadElement(parent, kPrefix, name, true, raw) == nullptr) return {};
  std::u16string text = Decoded(raw);
  StoreText(key, text);
  return text;
}

// Works in two passes: first it notes which parts have items, then it reads just those from the
// XML, plus the ones the composite is built from. If neither the composite nor any part has an
// item, the response is not touched.
void ResponseReader::Date(void* parent, const WCHAR* name, std::u16string_view key, std::span<const DateItem> parts,
                          DatePattern pattern) {
  if (parent == nullptr) return;
  const bool composite = Has(key);
  std::array<bool, kDatePartCount> wanted{};
  std::array<std::u16string, kDatePartCount> partKeys;
  bool any = composite;
  for (const DateItem& item : parts) {
    std::u16string partKey(key);
    partKey += item.suffix;
    if (Has(partKey)) {
      wanted[IndexOf(item.part)] = true;
      any = true;
    }
    partKeys[IndexOf(item.part)] = std::move(partKey);
  }
  if (!any) return;
  if (composite) {
    // The composite needs its parts even where they have no items of their own.
    for (const DatePart part : CompositeParts(pattern)) wanted[IndexOf(part)] = true;
  }
  void* date = Child(parent, name);
  if (date == nullptr) return;
  DateValues values;
  for (std::size_t i = 0; i < kDatePartCount; ++i) {
    if (!wanted[i]) continue;
    const PartSource& source = kPartSources[i];
    void* child = Child(date, source.child);
    CString raw;
    const bool present = child != nullptr && m_xml.ReadAttribute(child, source.attribute, raw);
    // The attribute's text is already in `raw`, so the child can go before the value is used, and
    // it goes whether or not the attribute was found.
    if (child != nullptr) m_xml.ReleaseElement(child);
    if (!present) continue;
    if (source.number) {
      values.numbers[i] = IntegerOf(raw);
    } else {
      values.texts[i] = Decoded(raw);
    }
    // An empty key marks a part that is not in the caller's list and was read for the composite
    // alone, such as the zone's abbreviation with DateItemsWithoutZone.
    if (!partKeys[i].empty()) Store(partKeys[i], source.number ? ValueKind::Integer : ValueKind::Text, raw);
  }
  // The loop skips with continue and never returns, so the date element is released on every path
  // that fetched it.
  m_xml.ReleaseElement(date);
  if (composite) StoreText(key, std::u16string(static_cast<const WCHAR*>(Composite(pattern, values))));
}

}  // namespace nx::weather
