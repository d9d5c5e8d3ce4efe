// The system's table of time zones (platform/win/time_zone_table.h): the keys that a MOC
// connection names as its destination zone, their display texts, and their rules.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"
#include "platform/win/time_zone.h"

namespace nx::oralink {

// Every zone's key, in the table's order, and the key of the machine's zone (empty when no
// key's standard name matches the machine's); true when there is a key.
bool EnumTimeZones(CStringArray& keys, CString& currentKey);

// The zone's display text; true when it is not empty.
bool GetTimeZoneDisplayName(const CString& keyName, CString& text);

// The zone's biases and dates (names left empty); false, the zone all zero, when the key
// names no zone.
bool LoadTimeZoneInformation(const CString& keyName, TIME_ZONE_INFORMATION& zone);

}  // namespace nx::oralink
