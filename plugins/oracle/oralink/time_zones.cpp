/*
 * Looks zones up in the system table by key; the two lookups by key share Find, so an empty or
 * unknown key gives both of them the same "no entry" result.
 */
#include "plugins/oracle/oralink/time_zones.h"

#include <cstring>
#include <optional>

#include "platform/text/compare.h"
#include "platform/win/time_zone_table.h"

namespace nx::oralink {
namespace {

std::optional<nx::win::TimeZoneEntry> Find(const CString& keyName) {
  if (keyName.IsEmpty()) return std::nullopt;
  return nx::win::FindTimeZone(static_cast<const WCHAR*>(keyName));
}

}  // namespace

bool EnumTimeZones(CStringArray& keys, CString& currentKey) {
  keys.RemoveAll();
  currentKey.Empty();
  TIME_ZONE_INFORMATION current{};
  GetTimeZoneInformation(&current);
  for (const nx::win::TimeZoneEntry& zone : nx::win::TimeZones()) {
    keys.Add(CString(zone.key.c_str()));
    // TIME_ZONE_INFORMATION carries no key, so the machine's zone is recognised by its standard
    // name, ignoring case. The IsEmpty test lets the first match win when several keys share that
    // name.
    if (currentKey.IsEmpty() && nx::text::CompareNoCase(zone.standardName, current.StandardName) == 0) {
      currentKey = zone.key.c_str();
    }
  }
  return keys.GetSize() > 0;
}

bool GetTimeZoneDisplayName(const CString& keyName, CString& text) {
  const std::optional<nx::win::TimeZoneEntry> zone = Find(keyName);
  // An unknown key and an entry with an empty display text both end in false.
  text = zone ? CString(zone->display.c_str()) : CString();
  return !text.IsEmpty();
}

bool LoadTimeZoneInformation(const CString& keyName, TIME_ZONE_INFORMATION& zone) {
  std::memset(&zone, 0, sizeof zone);
  const std::optional<nx::win::TimeZoneEntry> entry = Find(keyName);
  if (!entry) return false;
  zone = entry->rules;
  return true;
}

}  // namespace nx::oralink
