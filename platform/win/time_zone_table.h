// The system's table of time zones, answered from ICU's zone data: one entry per canonical
// zone ID ("Europe/Berlin"), each with a display text, a standard name and the zone's rules
// in the shape of TIME_ZONE_INFORMATION. The machine's own zone is ICU's host zone: the TZ
// variable, else /etc/localtime; a zone that neither names validly is UTC, as for the C
// library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/time_zone.h"

inline constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;  // the zone has no daylight time
inline constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
inline constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
inline constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// The machine's zone as its table entry gives it, with StandardName and DaylightName both
// the zone's key (what its "Std" value holds); which of its times is in force now, or
// TIME_ZONE_ID_INVALID for a null pointer.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone);

namespace nx::win {

// One zone of the table. The rules are those in force in the current year: a bias in
// minutes west of UTC (StandardBias 0), and, for a zone with daylight time, the weekday
// rules of its two changes, each at the local time shown before the change.
struct TimeZoneEntry {
  std::u16string key;           // the canonical zone ID
  std::u16string display;       // "(UTC+01:00) Europe/Berlin (Central European Time)"
  std::u16string standardName;  // the key, so that the machine's zone matches its own entry
  TIME_ZONE_INFORMATION rules;  // names left empty
};

// Every zone, in the order of ICU's IDs.
std::vector<TimeZoneEntry> TimeZones();

// The zone whose key is `key` without regard to case, or whose Windows zone name it is
// ("W. Europe Standard Time", as projects made on Windows hold); nullopt for any other text.
std::optional<TimeZoneEntry> FindTimeZone(std::u16string_view key);

// The key of the machine's zone.
std::u16string CurrentTimeZoneKey();

}  // namespace nx::win
