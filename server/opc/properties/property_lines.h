// What the traced property calls share: their trace lines and the task-memory string arrays
// they hand out.
#pragma once

#include "platform/com/variant.h"
#include "server/opc/opc_trace.h"

namespace nx::opc {

inline constexpr const char16_t* kItemIdFailedLine = u"The item ID failed validation.  Result = 0x%08X";

// The text of a client's string that may be null.
inline const char16_t* TextOf(const char16_t* text) { return text != nullptr ? text : u""; }
// OPC_E_INVALIDITEMID, traced.
HRESULT InvalidItemId(COpcTrace& trace);
// "[in] PropertyID [i] = id" for each ID (none for a null array).
void TracePropertyIds(COpcTrace& trace, const DWORD* ids, DWORD count);
// "<prefix> = text" with the value as text; nothing is converted while the trace is closed.
void TraceValue(COpcTrace& trace, const char16_t* format, DWORD index, const VARIANT& value);
// Frees `count` task-memory strings and the array holding them.
void FreeTaskStrings(LPWSTR* strings, DWORD count);

}  // namespace nx::opc
