// The client's OPC DA 2.0 data callback: data changes and asynchronous read results go into
// the group's item table (an item whose delivery failed reads Bad); the items an asynchronous
// read failed for become messages of the table for the client's event pane.
#pragma once

#include <memory>

#include "platform/com/com_object.h"
#include "platform/opc/opc_da.h"
#include "tools/opctarvel/core/item_table.h"

namespace nx::opctarvel {

class DataCallback final : public com::ComObject<IOPCDataCallback> {
 public:
  explicit DataCallback(std::shared_ptr<ItemTable> items) : m_items(std::move(items)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT OnDataChange(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError, DWORD count,
                       OPCHANDLE* clientItems, VARIANT* values, WORD* qualities, FILETIME* timestamps,
                       HRESULT* errors) override;
  HRESULT OnReadComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError, DWORD count,
                         OPCHANDLE* clientItems, VARIANT* values, WORD* qualities, FILETIME* timestamps,
                         HRESULT* errors) override;
  HRESULT OnWriteComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterError, DWORD count,
                          OPCHANDLE* clientItems, HRESULT* errors) override;
  HRESULT OnCancelComplete(DWORD transactionId, OPCHANDLE group) override;

 private:
  // Delivers every item's value; `failure` (null: none) names what failed in the message of
  // each failed item.
  HRESULT DeliverValues(const char16_t* failure, DWORD count, const OPCHANDLE* clientItems, const VARIANT* values,
                        const WORD* qualities, const FILETIME* timestamps, const HRESULT* errors);
  void AddFailure(const char16_t* what, OPCHANDLE clientItem, HRESULT error);

  const std::shared_ptr<ItemTable> m_items;
};

}  // namespace nx::opctarvel
