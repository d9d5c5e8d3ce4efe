// An OPC DA client of the application in the test's process with one group of items, the
// group removed when the client goes.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/opc/opc_da.h"

namespace nx::app::test {

class OpcGroupClient {
 public:
  struct Item {
    const WCHAR* itemId;
    bool active = true;
  };

  // What the group's data changes bring, on the server's thread: the items' client handles
  // (their 1-based place in the AddItems call) and values.
  using ChangeSink = std::function<void(DWORD count, const OPCHANDLE* items, const VARIANT* values)>;

  // Connects to the server and adds an active group of `updateRate` ms.
  explicit OpcGroupClient(const CLSID& server, DWORD updateRate = 100);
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
  // Writes the items' values in one call of the group's synchronous I/O; the call's answer,
  // and the first item's in `first` when given.
  HRESULT Write(std::span<const OPCHANDLE> items, std::span<const VARIANT> values, HRESULT* first = nullptr);
  // Hands the group's data changes to `sink` from now until the group goes; false when the
  // group has no data callback to advise.
  bool AdviseChanges(ChangeSink sink);
  // Removes the group now; the server's answer.
  HRESULT RemoveGroup();

 private:
  com::ComPtr<IOPCServer> m_server;
  com::ComPtr<IOPCItemMgt> m_items;
  OPCHANDLE m_group = 0;
  com::ComPtr<IConnectionPoint> m_point;
  DWORD m_cookie = 0;
  class ChangeCallback;
  std::unique_ptr<ChangeCallback> m_callback;  // taken back from the server before it goes
};

}  // namespace nx::app::test
