/*
 * Turns the arguments and results of traced OPC calls into trace lines. The handle and value
 * helpers accept null arrays, so callers can trace a client's arguments before checking them. They
 * also return early when the trace is closed, which spares the text conversion that ValueText does
 * for each value.
 */
#include "server/opc/groups/trace_values.h"

#include "platform/text/format.h"
#include "platform/win/time.h"

namespace nx::opc {

std::u16string ValueText(const VARIANT& value) {
  if ((value.vt & VT_ARRAY) != 0) {
    // With VT_BYREF the variant points to an array pointer that may itself be null, so both levels
    // are checked.
    const SAFEARRAY* array =
        (value.vt & VT_BYREF) != 0 ? (value.pparray != nullptr ? *value.pparray : nullptr) : value.parray;
    if (array == nullptr) return u"<array data elementSize=0, elementCount=0>";
    // Bounds of 3 and 4 give 12 elements; an array without dimensions gives 0.
    ULONG elements = array->cDims > 0 ? array->rgsabound[0].cElements : 0;
    if (array->cDims > 1) elements *= array->rgsabound[1].cElements;
    return text::Format(u"<array data elementSize=%d, elementCount=%d>", array->cbElements, elements);
  }
  VARIANT text;
  VariantInit(&text);
  std::u16string result;
  // VARIANT_ALPHABOOL writes booleans as words instead of -1 and 0. If the conversion fails, the
  // result stays empty.
  if (SUCCEEDED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR)) && text.bstrVal != nullptr)
    result = text.bstrVal;
  VariantClear(&text);
  return result;
}

void TraceTime(COpcTrace& trace, const char16_t* direction, DWORD index, const FILETIME& time) {
  // Zeroed so that a failed conversion prints 00:00:00:000 instead of stray stack contents.
  SYSTEMTIME local{};
  FILETIME localTime{};
  FileTimeToLocalFileTime(&time, &localTime);
  FileTimeToSystemTime(&localTime, &local);
  trace.Line(u"%s Time [%d] = %02d:%02d:%02d:%03d", direction, index, local.wHour, local.wMinute, local.wSecond,
             local.wMilliseconds);
}

void TraceHandles(COpcTrace& trace, const OPCHANDLE* handles, DWORD count) {
  if (handles == nullptr || !trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) trace.Line(u"[in] ServerHandle [%d] = 0x%08X", i, handles[i]);
}

void TraceValues(COpcTrace& trace, const VARIANT* values, DWORD count) {
  if (values == nullptr || !trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) trace.Line(u"[in] Value [%d] = %s", i, ValueText(values[i]).c_str());
}

void TraceValues(COpcTrace& trace, const OPCITEMVQT* values, DWORD count) {
  if (values == nullptr || !trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) {
    trace.Line(u"[in] Value [%d] = %s", i, ValueText(values[i].vDataValue).c_str());
    // The quality and time fields count only when their flags are set, so others are left out.
    if (values[i].bQualitySpecified) trace.Line(u"[in] Quality [%d] = 0x%04X", i, values[i].wQuality);
    if (values[i].bTimeStampSpecified) TraceTime(trace, u"[in]", i, values[i].ftTimeStamp);
  }
}

void TraceCallResult(COpcTrace& trace, HRESULT result) {
  trace.Line(SUCCEEDED(result) ? u"Call succeeded.  Client result = 0x%08X" : u"Call failed.  Client result = 0x%08X",
             result);
}

void TraceList(COpcTrace& trace, DWORD count, const OPCHANDLE* handles) {
  trace.Line(u"[in] Count = %d", count);
  TraceHandles(trace, handles, count);
}

void TraceSource(COpcTrace& trace, OPCDATASOURCE source) {
  if (source == OPC_DS_CACHE) trace.Line(u"[in] Source = OPC_DS_CACHE");
  if (source == OPC_DS_DEVICE) trace.Line(u"[in] Source = OPC_DS_DEVICE");
}

}  // namespace nx::opc
