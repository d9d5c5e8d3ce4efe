// What the traced COM methods of the server, its groups and their parts share: the refusal and
// argument lines, the admission check, and the texts they hand out or trace.
#pragma once

#include <string>

#include "platform/com/guid.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_state.h"

namespace nx::opc {

inline constexpr const char16_t* kRejectingLine = u"The server is currently rejecting all requests.  Result = 0x%08X";
inline constexpr const char16_t* kInvalidArgumentsLine = u"Invalid arguments detected.  Result = 0x%08X";
inline constexpr const char16_t* kInvalidPointerLine = u"Invalid pointer detected.  Result = 0x%08X";
inline constexpr const char16_t* kOutOfMemoryLine = u"Memory allocation failure.  Result = 0x%08X";
inline constexpr const char16_t* kSucceededLine = u"Function succeeded.  Result = 0x%08X";
inline constexpr const char16_t* kFailedLine = u"Function failed.  Result = 0x%08X";

// True (with the refusal traced) when the request guard did not admit the call.
bool Refused(const COpcRequestGuard& guard, COpcTrace& trace);
// E_INVALIDARG, traced.
HRESULT InvalidArguments(COpcTrace& trace);
// E_OUTOFMEMORY, traced.
HRESULT OutOfMemory(COpcTrace& trace);
// The result of a call over a list: S_FALSE when any entry's error is a failure, else S_OK.
HRESULT ListOutcome(const HRESULT* errors, DWORD count);
// "Function succeeded.  Result = ..." with `result`, then "[out] Error [i] = ..." per entry.
void TraceListOutcome(COpcTrace& trace, HRESULT result, const HRESULT* errors, DWORD count);
// A task-memory copy of a text; null when it cannot be allocated.
LPWSTR TaskCopy(const std::u16string& text);
// An interface ID as StringFromGUID2 writes it.
std::u16string IidText(REFIID iid);

}  // namespace nx::opc
