// An OPC DA client of the application in the test's process with one group of items, the
// group removed when the client goes.
#pragma once

#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/opc/opc_da.h"

namespace nx::app::test {

class OpcGroupClient {
 public:
  struct Item {
    const WCHAR* itemId;
    bool active = true;
  };

  // Connects to the server and adds an active group of 100 ms.
  explicit OpcGroupClient(const CLSID& server);
  ~OpcGroupClient();
  OpcGroupClient(const OpcGroupClient&) = delete;
  OpcGroupClient& operator=(const OpcGroupClient&) = delete;

  bool Connected() const { return m_items.Get() != nullptr; }
  // The server's handles of the items, in their order; empty when any of them failed.
  std::vector<OPCHANDLE> AddItems(const std::vector<Item>& items);
  IOPCItemMgt* Items() const { return m_items.Get(); }
  // Reads the item through the group's synchronous I/O; the server's answer. With `state`,
  // the item's state read (its value is the caller's to clear).
  HRESULT Read(OPCHANDLE item, OPCDATASOURCE source = OPC_DS_DEVICE, OPCITEMSTATE* state = nullptr);
  // Writes the value through the group's synchronous I/O; the item's answer.
  HRESULT Write(OPCHANDLE item, const VARIANT& value);
  // Removes the group now; the server's answer.
  HRESULT RemoveGroup();

 private:
  com::ComPtr<IOPCServer> m_server;
  com::ComPtr<IOPCItemMgt> m_items;
  OPCHANDLE m_group = 0;
};

}  // namespace nx::app::test
