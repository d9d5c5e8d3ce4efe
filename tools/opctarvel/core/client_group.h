// One group the client made on an OPC DA server, as an outside client makes it: added with
// IOPCServer::AddGroup, its items managed through IOPCItemMgt, read and written through
// IOPCSyncIO and IOPCAsyncIO2, and its data changes and asynchronous completions delivered to
// an IOPCDataCallback of the client's own into the group's item table.
//
// Threads: every call runs on the client's thread; the callback runs on the server's threads
// and touches only the item table (which outlives the group while the server holds the
// callback).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/opc/opc_da.h"
#include "tools/opctarvel/core/item_table.h"
#include "tools/opctarvel/core/shutdown_notice.h"

namespace nx::opctarvel {

struct GroupSettings {
  std::u16string name;
  DWORD updateRate = 1000;
  float deadband = 0.0f;
  bool active = true;
};

struct ItemSpec {
  std::u16string itemId;
  bool active = true;
};

// What adding one item came to: the item's client handle (0 when refused) and the error.
struct AddedItem {
  OPCHANDLE clientHandle = 0;
  HRESULT error = S_OK;
};

// An item's outcome of a read or write.
struct ItemOutcome {
  OPCHANDLE clientHandle = 0;
  HRESULT error = S_OK;
};

class ClientGroup {
 public:
  // Adds the group to the server and connects its callback; null (with `error` set) when
  // the server refuses the group. Once the server's shutdown notice is set, every call
  // answers RPC_E_DISCONNECTED without reaching the server.
  static std::unique_ptr<ClientGroup> Add(IOPCServer* server, std::shared_ptr<const ShutdownNotice> shutdown,
                                          const GroupSettings& settings, OPCHANDLE clientGroup, HRESULT& error);
  ~ClientGroup();
  ClientGroup(const ClientGroup&) = delete;
  ClientGroup& operator=(const ClientGroup&) = delete;

  const GroupSettings& Settings() const { return m_settings; }
  DWORD RevisedUpdateRate() const { return m_revisedRate; }
  OPCHANDLE ClientGroupHandle() const { return m_clientGroup; }
  ItemTable& Items() { return *m_items; }
  const ItemTable& Items() const { return *m_items; }

  // One entry per item, in order; the call's own result is the function's.
  HRESULT AddItems(const std::vector<ItemSpec>& items, std::vector<AddedItem>& added);
  HRESULT RemoveItems(const std::vector<OPCHANDLE>& clientHandles);
  HRESULT SetActive(bool active);
  HRESULT SetItemsActive(const std::vector<OPCHANDLE>& clientHandles, bool active, std::vector<ItemOutcome>& failed);
  // A synchronous read: values land in the item table; the items that failed are listed.
  HRESULT Read(OPCDATASOURCE source, const std::vector<OPCHANDLE>& clientHandles, std::vector<ItemOutcome>& failed);
  // An asynchronous read: the values come with the read's completion. From the cache it is
  // the refresh of every active item of the group.
  HRESULT ReadAsync(OPCDATASOURCE source, const std::vector<OPCHANDLE>& clientHandles,
                    std::vector<ItemOutcome>& failed);
  // A synchronous write of one item; the item's own error when the call itself went through.
  HRESULT Write(OPCHANDLE clientHandle, const VARIANT& value);
  // Every active item's value again, through the callback.
  HRESULT Refresh(OPCDATASOURCE source);

  // Disconnects the callback and removes the group from the server (only lets its
  // interfaces go once the server is gone); once.
  void Remove();

 private:
  ClientGroup(IOPCServer* server, std::shared_ptr<const ShutdownNotice> shutdown, const GroupSettings& settings,
              OPCHANDLE clientGroup);
  bool ServerGone() const { return m_shutdown->Requested(); }
  void Connect(IUnknown* group);

  IOPCServer* m_server;
  std::shared_ptr<const ShutdownNotice> m_shutdown;
  GroupSettings m_settings;
  OPCHANDLE m_clientGroup;
  OPCHANDLE m_serverGroup = 0;
  DWORD m_revisedRate = 0;
  std::shared_ptr<ItemTable> m_items = std::make_shared<ItemTable>();
  com::ComPtr<IOPCItemMgt> m_itemMgt;
  com::ComPtr<IOPCGroupStateMgt> m_stateMgt;
  com::ComPtr<IOPCSyncIO> m_syncIo;
  com::ComPtr<IOPCAsyncIO2> m_asyncIo;
  com::ComPtr<IConnectionPoint> m_point;
  DWORD m_cookie = 0;
  DWORD m_nextTransaction = 1;
  bool m_removed = false;
};

}  // namespace nx::opctarvel
