// IOPCItemSamplingMgt of a group: per-item sampling rates, under which the item's tag is
// registered with the tag database, and the items' sample buffers.
#include "server/opc/groups/item_call.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/trace_values.h"

namespace nx::opc {
// Revises each requested rate, stores it in the item and registers the item again, inside
// ForEachHandle and under the item lock. The revised rates reach the client only after the loop as
// a whole succeeds; on an abort or a failed allocation *revisedRates stays null. A failed element
// makes the result S_FALSE, but OPC_S_UNSUPPORTEDRATE is a success code and leaves it S_OK.
HRESULT COpcGroup::SetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD* requestedRates, DWORD** revisedRates,
                                       HRESULT** errors) {
  Call call(93, u"IOPCItemSamplingMgt::SetItemSamplingRate ()", m_clientId, static_cast<IOPCItemSamplingMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  // Inputs are traced before they are checked, so this loop tests the pointer itself; a closed
  // trace ends it at once.
  for (DWORD i = 0; requestedRates != nullptr && i < count && call.trace.IsOpen(); ++i)
    call.trace.Line(u"[in] RequestedSamplingRate [%d] = %d", i, requestedRates[i]);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || requestedRates == nullptr || revisedRates == nullptr || errors == nullptr)
    return call.InvalidArguments();
  *revisedRates = nullptr;
  TaskArray<DWORD> out(count);
  if (!out) return call.OutOfMemory();
  const HRESULT result = ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [&](COpcItem& item, DWORD i) {
        out[i] = GetServerServices()->ReviseUpdateRate(requestedRates[i]);
        item.SetSamplingRate(out[i]);
        // The tag is scanned at the sampling rate from now on.
        if (!ReAddItem(item)) return E_UNEXPECTED;
        // If 130 is asked for and the server revises it to 100, the element reports
        // OPC_S_UNSUPPORTEDRATE and the client finds 100 in the revised array.
        return out[i] != requestedRates[i] ? OPC_S_UNSUPPORTEDRATE : S_OK;
      });
  // When ForEachHandle fails as a whole, *errors is null and the loop below would read through it.
  // S_FALSE is not a failure and goes on.
  if (FAILED(result)) return result;
  for (DWORD i = 0; i < count && call.trace.IsOpen(); ++i) {
    if (SUCCEEDED((*errors)[i])) call.trace.Line(u"[out] RevisedSamplingRate [%d] = %d", i, out[i]);
  }
  *revisedRates = out.Release();
  return result;
}

HRESULT COpcGroup::GetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD** rates, HRESULT** errors) {
  Call call(94, u"IOPCItemSamplingMgt::GetItemSamplingRate ()", m_clientId, static_cast<IOPCItemSamplingMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || rates == nullptr || errors == nullptr) return call.InvalidArguments();
  *rates = nullptr;
  TaskArray<DWORD> out(count);
  if (!out) return call.OutOfMemory();
  const HRESULT result = ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [&out](COpcItem& item, DWORD i) {
        out[i] = item.GetSamplingRate();
        // Zero marks an item without a rate of its own. Items holding 0 and 500 give the errors
        // OPC_E_RATENOTSET and S_OK, the rates 0 and 500, and S_FALSE for the call.
        return out[i] == 0 ? OPC_E_RATENOTSET : S_OK;
      });
  if (FAILED(result)) return result;
  for (DWORD i = 0; i < count && call.trace.IsOpen(); ++i) {
    if (SUCCEEDED((*errors)[i])) call.trace.Line(u"[out] SamplingRate [%d] = %d", i, out[i]);
  }
  *rates = out.Release();
  return result;
}

// Puts items back to having no sampling rate of their own. Besides the errors there is no array to
// hand over, so the result of ForEachHandle is returned as it is.
HRESULT COpcGroup::ClearItemSamplingRate(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) {
  Call call(95, u"IOPCItemSamplingMgt::ClearItemSamplingRate ()", m_clientId, static_cast<IOPCItemSamplingMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || errors == nullptr) return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [this](COpcItem& item, DWORD) {
        // An item with nothing to clear is reported and stays registered as it was.
        if (item.GetSamplingRate() == 0) return OPC_E_RATENOTSET;
        // The rate is cleared before ReAddItem, so that the item is registered again in its
        // changed state.
        item.SetSamplingRate(0);
        return ReAddItem(item) ? S_OK : E_UNEXPECTED;
      });
}

// Switches the sample buffer of each item; unlike a rate change, this does not register the item
// again.
HRESULT COpcGroup::SetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL* enable, HRESULT** errors) {
  Call call(96, u"IOPCItemSamplingMgt::SetItemBufferEnable ()", m_clientId, static_cast<IOPCItemSamplingMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  for (DWORD i = 0; enable != nullptr && i < count && call.trace.IsOpen(); ++i)
    call.trace.Line(u"[in] Enable [%d] = %s", i, TrueFalse(enable[i] != FALSE));
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || enable == nullptr || errors == nullptr) return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [enable](COpcItem& item, DWORD i) {
        // A BOOL is an integer, so a value other than 1 can also mean true; the comparison accepts
        // whatever is not zero.
        item.EnableSampleBuffer(enable[i] != FALSE);
        return S_OK;
      });
}

// Fills a BOOL array alongside the error array. Ownership passes to the client only with the
// Release at the end, so a failure inside ForEachHandle leaves *enable null.
HRESULT COpcGroup::GetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL** enable, HRESULT** errors) {
  Call call(97, u"IOPCItemSamplingMgt::GetItemBufferEnable ()", m_clientId, static_cast<IOPCItemSamplingMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || enable == nullptr || errors == nullptr) return call.InvalidArguments();
  *enable = nullptr;
  TaskArray<BOOL> out(count);
  if (!out) return call.OutOfMemory();
  const HRESULT result = ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [&out](COpcItem& item, DWORD i) {
        out[i] = item.HasSampleBuffer() ? TRUE : FALSE;
        return S_OK;
      });
  if (FAILED(result)) return result;
  for (DWORD i = 0; i < count && call.trace.IsOpen(); ++i)
    call.trace.Line(u"[out] Enable [%d] = %s", i, TrueFalse(out[i] != FALSE));
  *enable = out.Release();
  return result;
}

}  // namespace nx::opc
