// The texts the client shows for an item's value, data type, time stamp and quality, and the
// reading of a typed-in value as a value of the item's type.
#pragma once

#include <string>

#include "platform/com/variant.h"
#include "platform/win/types.h"

namespace nx::opctarvel {

// The value as text: numbers and texts as OLE Automation writes them, dates as time stamps
// (TimestampText), arrays as their elements between braces; empty for no value.
std::u16string ValueText(const VARIANT& value);

// The data type's name ("Float", "Word", "LongArray", ...).
std::u16string TypeText(VARTYPE type);

// "YYYY-MM-DD hh:mm:ss.fff" in UTC; empty for a zero time.
std::u16string TimestampText(const FILETIME& time);

// The OPC quality's name, its sub-status and limit: "Good", "Bad: Not Connected",
// "Uncertain: Last Usable (Low)".
std::u16string QualityText(WORD quality);

// An error code as "0x8004000C".
std::u16string ErrorCodeText(HRESULT error);

// Reads `text` as a value of `type` into `value` (cleared first); false, with `value` empty,
// when the text is no value of that type. Arrays are not typed in.
bool ParseValue(const std::u16string& text, VARTYPE type, VARIANT& value);

}  // namespace nx::opctarvel
