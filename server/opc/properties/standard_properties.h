// The six properties every item has (canonical type, value, quality, time stamp, access rights
// and the server's scan rate), their descriptions and reported types, and their values read
// from a temporary item.
#pragma once

#include <string>

#include "platform/com/variant.h"
#include "platform/win/types.h"

namespace nx::opc {

class COpcItem;

inline constexpr DWORD kPropertyValue = 2;
inline constexpr DWORD kPropertyQuality = 3;
inline constexpr DWORD kPropertyTimestamp = 4;

struct StandardProperty {
  DWORD id;
  VARTYPE type;  // the value's type varies for ID 2: reported as VT_EMPTY
  const char16_t* description;
};

inline constexpr StandardProperty kStandardProperties[] = {
    {1, VT_I2, u"Item Canonical Data Type"},    {kPropertyValue, VT_EMPTY, u"Item Value"},
    {kPropertyQuality, VT_I2, u"Item Quality"}, {kPropertyTimestamp, VT_DATE, u"Item Timestamp"},
    {5, VT_I4, u"Item Access Rights"},          {6, VT_R4, u"Server Scan Rate"},
};
inline constexpr DWORD kStandardPropertyCount = 6;

bool IsStandardProperty(DWORD id);
bool GetStandardPropertyDescription(DWORD id, std::u16string& description);
bool GetStandardPropertyType(DWORD id, VARTYPE& type);
// The property's value for the item: its canonical type, value, quality, time stamp (as an
// OLE date), access rights, and the scan rate the server revises 0 to. False for other IDs.
bool GetStandardPropertyValue(COpcItem& item, DWORD id, VARIANT& value);
// Whether any of the IDs needs the item's current value (value, quality or time stamp).
bool NeedsDeviceRead(const DWORD* ids, DWORD count);

}  // namespace nx::opc
