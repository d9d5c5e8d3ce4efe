#include "server/opc/properties/property_lines.h"

#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/trace_values.h"

namespace nx::opc {

HRESULT InvalidItemId(COpcTrace& trace) {
  trace.Line(kItemIdFailedLine, OPC_E_INVALIDITEMID);
  return OPC_E_INVALIDITEMID;
}

void TracePropertyIds(COpcTrace& trace, const DWORD* ids, DWORD count) {
  if (ids == nullptr || !trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) trace.Line(u"[in] PropertyID [%d] = %d", i, ids[i]);
}

void TraceValue(COpcTrace& trace, const char16_t* format, DWORD index, const VARIANT& value) {
  if (!trace.IsOpen()) return;
  try {
    trace.Line(format, index, ValueText(value).c_str());
  } catch (...) {
  }
}

void FreeTaskStrings(LPWSTR* strings, DWORD count) {
  if (strings == nullptr) return;
  for (DWORD i = 0; i < count; ++i) CoTaskMemFree(strings[i]);
  CoTaskMemFree(strings);
}

}  // namespace nx::opc
