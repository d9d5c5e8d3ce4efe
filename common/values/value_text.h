// The text form of a value and the date of a file time, as both value classes give them.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/time.h"

namespace nx::values {

// Into `result`: "%d" for VT_I1, VT_I2, VT_I4; "%u" for VT_UI1, VT_UI2, VT_UI4; "%G" for
// VT_R4 and VT_R8; "%d" of 1 for VARIANT_TRUE and 0 otherwise for VT_BOOL; for VT_DATE
// "YYYY-MM-DDThh:mm:ss.mmm" (empty when the date is outside the calendar); a string's own
// text; an array's text (CArrayDescriptor::ToText). Any other type leaves `result` as it
// was.
void ValueToText(const VARIANT& value, CString& result);

// The OLE Automation date of a file time, without time-zone conversion; 0.0 for a zero
// file time or one that has no calendar date.
DATE FileTimeToDate(const FILETIME& fileTime);

}  // namespace nx::values
