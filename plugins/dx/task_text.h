// Texts and values that cross the configuration interface: strings handed to the caller in
// task memory, strings that may be absent, and value equality for masks.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dx {

// A copy in task memory, owned by the caller; null when it cannot be allocated.
LPWSTR TaskString(const CString& text);
// An absent string counts as empty.
inline CString TextOf(const WCHAR* text) { return text != nullptr ? CString(text) : CString(); }
// Same type and same value: texts compared exactly, numbers by value; arrays never match.
bool SameValue(const VARIANT& a, const VARIANT& b);

}  // namespace nx::dx
