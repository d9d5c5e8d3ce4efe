// How traced OPC calls write values and time stamps into their lines.
#pragma once

#include <string>

#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"
#include "server/opc/opc_trace.h"

namespace nx::opc {

// A scalar value as text (empty when it has none); an array as its element size and its
// element count (of the first two dimensions).
std::u16string ValueText(const VARIANT& value);
// The line "<direction> Time [index] = hh:mm:ss:mmm" in local time; `direction` is "[in]" or
// "[out]".
void TraceTime(COpcTrace& trace, const char16_t* direction, DWORD index, const FILETIME& time);

// The lines "[in] Value [i] = ..." of the values a call writes (none for a null array); with a
// quality and time stamp, "[in] Quality [i]" and "[in] Time [i]" where the client gave them.
void TraceValues(COpcTrace& trace, const VARIANT* values, DWORD count);
void TraceValues(COpcTrace& trace, const OPCITEMVQT* values, DWORD count);

// "Call succeeded.  Client result = ..." or "Call failed.  ...", after a client's callback.
void TraceCallResult(COpcTrace& trace, HRESULT result);

// The lines "[in] ServerHandle [i] = 0x..." of a call's handles (none for a null array).
void TraceHandles(COpcTrace& trace, const OPCHANDLE* handles, DWORD count);
// "[in] Count = n", then the handles' lines.
void TraceList(COpcTrace& trace, DWORD count, const OPCHANDLE* handles);
// "[in] Source = OPC_DS_CACHE" or "... OPC_DS_DEVICE"; nothing for another source.
void TraceSource(COpcTrace& trace, OPCDATASOURCE source);

}  // namespace nx::opc
