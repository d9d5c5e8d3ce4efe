/*
 * Traces the outcomes the COM methods share; InvalidArguments and OutOfMemory also return the
 * code, so a caller can trace and return in one statement.
 */
#include "server/opc/call_lines.h"

#include <cstring>

#include "platform/com/task_memory.h"

namespace nx::opc {

bool Refused(const COpcRequestGuard& guard, COpcTrace& trace) {
  if (guard.Admitted()) return false;
  trace.Line(kRejectingLine, E_FAIL);
  return true;
}

HRESULT InvalidArguments(COpcTrace& trace) {
  trace.Line(kInvalidArgumentsLine, E_INVALIDARG);
  return E_INVALIDARG;
}

HRESULT OutOfMemory(COpcTrace& trace) {
  trace.Line(kOutOfMemoryLine, E_OUTOFMEMORY);
  return E_OUTOFMEMORY;
}

HRESULT ListOutcome(const HRESULT* errors, DWORD count) {
  // Success codes other than S_OK do not count: {S_OK, S_FALSE} gives S_OK, {S_OK, E_FAIL} gives
  // S_FALSE, and an empty list gives S_OK.
  for (DWORD i = 0; i < count; ++i) {
    if (FAILED(errors[i])) return S_FALSE;
  }
  return S_OK;
}

void TraceListOutcome(COpcTrace& trace, HRESULT result, const HRESULT* errors, DWORD count) {
  trace.Line(kSucceededLine, result);
  if (!trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) trace.Line(u"[out] Error [%d] = 0x%08X", i, errors[i]);
}

LPWSTR TaskCopy(const std::u16string& text) {
  // The added one is the terminator: "ab" takes (2 + 1) * 2 = 6 bytes, which the receiver frees
  // with CoTaskMemFree.
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

std::u16string IidText(REFIID iid) {
  OLECHAR buffer[kGuidStringLength] = {};
  StringFromGUID2(iid, buffer, kGuidStringLength);
  return buffer;
}

}  // namespace nx::opc
