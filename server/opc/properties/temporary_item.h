// An item that lives for one client call: attached to the tag its item ID names, read from the
// device when the call needs a current value, and detached and deleted when it goes out of
// scope. Used by the calls that address items by ID without a group.
#pragma once

#include <memory>
#include <string>

#include "platform/opc/opc_errors.h"
#include "platform/win/types.h"
#include "server/opc/call_lines.h"
#include "server/opc/properties/item_property_list.h"
#include "server/opc/properties/property_lines.h"

namespace nx::opc {

class COpcItem;
class COpcServerServices;

class TemporaryItem;
// The binding's item-specific properties of the attached item.
HRESULT ListItemProperties(TemporaryItem& item, COpcItemPropertyList& list);

class TemporaryItem {
 public:
  static constexpr DWORD kUpdateRate = 1000;
  static constexpr DWORD kReadable = 1;

  // Throws std::bad_alloc when the item cannot be made.
  TemporaryItem();
  // Takes back a device-read activation, detaches and deletes the item.
  ~TemporaryItem();
  TemporaryItem(const TemporaryItem&) = delete;
  TemporaryItem& operator=(const TemporaryItem&) = delete;

  // Attaches the item to its tag asking for the tag's own type and `accessRights`; the item
  // keeps the canonical type and access rights the binding reports. The binding's result.
  HRESULT Attach(const std::u16string& itemId, DWORD accessRights);
  bool IsAttached() const { return m_attached; }
  COpcItem& Item() { return *m_item; }

  // Activates the item for one device read, asks for the read and waits up to the synchronous
  // requests wait period for the value; a device that does not answer in time leaves the item
  // bad (quality 0, stamped now). E_FAIL when the read could not be asked for or timed out.
  HRESULT ReadFromDevice();

 private:
  std::unique_ptr<COpcItem> m_item;
  bool m_attached = false;
};

// The frame of the calls on one item ID's properties: a temporary item attached for reading,
// the tag database's item-specific properties listed (`listed`: the binding's result), the
// call's `work (item, list, listed)`, and the item released. An ID that does not attach gives
// OPC_E_INVALIDITEMID, an exception on the way E_OUTOFMEMORY; both are traced when a trace is
// given. Otherwise the work's result.
template <typename Work>
HRESULT WithItemProperties(const std::u16string& itemId, COpcTrace* trace, Work&& work) {
  try {
    TemporaryItem item;
    if (FAILED(item.Attach(itemId, TemporaryItem::kReadable)))
      return trace != nullptr ? InvalidItemId(*trace) : OPC_E_INVALIDITEMID;
    COpcItemPropertyList list;
    const HRESULT listed = ListItemProperties(item, list);
    return work(item, list, listed);
  } catch (...) {
    return trace != nullptr ? OutOfMemory(*trace) : E_OUTOFMEMORY;
  }
}

}  // namespace nx::opc
