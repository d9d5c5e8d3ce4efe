/*
 * Takes the server's callbacks and writes what they bring into the shared item table. Data changes
 * and read completions both run through DeliverValues, which stores value, quality, time stamp and
 * error item by item; only read completions pass it a failure text, so only they leave messages.
 * Write and cancel completions are answered without touching the table.
 */
#include "tools/opctarvel/core/data_callback.h"

#include "platform/opc/opc_types.h"
#include "tools/opctarvel/core/value_text.h"

namespace nx::opctarvel {

HRESULT DataCallback::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  return com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCDataCallback ? this : nullptr, object);
}

void DataCallback::AddFailure(const char16_t* what, OPCHANDLE clientItem, HRESULT error) {
  ItemRecord record;
  // An item removed while its read was under way is no longer in the table, so the message names
  // it "?".
  const std::u16string itemId = m_items->Find(clientItem, record) ? record.itemId : u"?";
  m_items->AddMessage(std::u16string(what) + u" of " + itemId + u" failed: " + ErrorCodeText(error));
}

HRESULT DataCallback::DeliverValues(const char16_t* failure, DWORD count, const OPCHANDLE* clientItems,
                                    const VARIANT* values, const WORD* qualities, const FILETIME* timestamps,
                                    const HRESULT* errors) {
  // Tested before the pointers, so an empty delivery may come with null arrays.
  if (count == 0) return S_OK;
  if (clientItems == nullptr || values == nullptr || qualities == nullptr || timestamps == nullptr ||
      errors == nullptr) {
    return E_INVALIDARG;
  }
  for (DWORD i = 0; i < count; ++i) {
    // An item whose delivery failed reads Bad, as its value and time stamp came.
    m_items->Deliver(clientItems[i], values[i], FAILED(errors[i]) ? OPC_QUALITY_BAD : qualities[i], timestamps[i]);
    // Stored on success too, so that S_OK replaces an earlier failure. A success code such as
    // S_FALSE is also kept, but FAILED is false for it: the item keeps its delivered quality and
    // no message is added.
    m_items->SetError(clientItems[i], errors[i]);
    if (FAILED(errors[i]) && failure != nullptr) AddFailure(failure, clientItems[i], errors[i]);
  }
  return S_OK;
}

HRESULT DataCallback::OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE* clientItems,
                                   VARIANT* values, WORD* qualities, FILETIME* timestamps, HRESULT* errors) {
  // A data change's failed items say so by their quality, at every change: no message.
  return DeliverValues(nullptr, count, clientItems, values, qualities, timestamps, errors);
}

HRESULT DataCallback::OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE* clientItems,
                                     VARIANT* values, WORD* qualities, FILETIME* timestamps, HRESULT* errors) {
  return DeliverValues(u"The asynchronous read", count, clientItems, values, qualities, timestamps, errors);
}

// The client writes synchronously only: no asynchronous write completes here.
HRESULT DataCallback::OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) { return S_OK; }

HRESULT DataCallback::OnCancelComplete(DWORD, OPCHANDLE) { return S_OK; }

}  // namespace nx::opctarvel
