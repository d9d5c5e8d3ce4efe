/*
 * Wraps one OPC group on a server, from AddGroup to RemoveGroup. Callers name items by client
 * handle; Known finds the server handles, the server is called, and the outcome goes into the item
 * table m_items, which the data callback is given too. Arrays that the server returns are freed
 * here with the task allocator. Once the server has gone, item and state calls return
 * RPC_E_DISCONNECTED without reaching it.
 */
#include "tools/opctarvel/core/client_group.h"

#include "platform/com/task_memory.h"
#include "tools/opctarvel/core/data_callback.h"

namespace nx::opctarvel {
namespace {

// The per-item errors of a call, freed with the task allocator; the failed ones listed.
void CollectFailures(const std::vector<OPCHANDLE>& clientHandles, HRESULT* errors, std::vector<ItemOutcome>& failed) {
  if (errors == nullptr) return;
  for (std::size_t i = 0; i < clientHandles.size(); ++i) {
    if (FAILED(errors[i])) failed.push_back({clientHandles[i], errors[i]});
  }
  CoTaskMemFree(errors);
}

// The client handles whose items are in the table, with their server handles beside them.
struct KnownItems {
  // Both vectors run in step: index i is the same item in each, and in the error array of a call
  // made with them.
  std::vector<OPCHANDLE> client;
  std::vector<OPCHANDLE> server;
};

// Handles that are unknown or have no server handle are dropped without an error. For 1, 2, 3
// where 2 has server handle 0, client becomes {1, 3}, so errors[1] belongs to 3.
KnownItems Known(const ItemTable& table, const std::vector<OPCHANDLE>& clientHandles) {
  KnownItems known;
  for (const OPCHANDLE handle : clientHandles) {
    ItemRecord record;
    if (!table.Find(handle, record) || record.serverHandle == 0) continue;
    known.client.push_back(handle);
    known.server.push_back(record.serverHandle);
  }
  return known;
}

}  // namespace

ClientGroup::ClientGroup(IOPCServer* server, std::shared_ptr<const ShutdownNotice> shutdown,
                         const GroupSettings& settings, OPCHANDLE clientGroup)
    : m_server(server), m_shutdown(std::move(shutdown)), m_settings(settings), m_clientGroup(clientGroup) {}

ClientGroup::~ClientGroup() { Remove(); }

std::unique_ptr<ClientGroup> ClientGroup::Add(IOPCServer* server, std::shared_ptr<const ShutdownNotice> shutdown,
                                              const GroupSettings& settings, OPCHANDLE clientGroup, HRESULT& error) {
  std::unique_ptr<ClientGroup> group(new ClientGroup(server, std::move(shutdown), settings, clientGroup));
  FLOAT deadband = settings.deadband;
  com::ComPtr<IUnknown> unknown;
  error =
      server->AddGroup(settings.name.c_str(), settings.active ? TRUE : FALSE, settings.updateRate, clientGroup, nullptr,
                       &deadband, 0, &group->m_serverGroup, &group->m_revisedRate, IID_IUnknown, unknown.Receive());
  if (FAILED(error) || !unknown) {
    if (SUCCEEDED(error)) error = E_NOINTERFACE;
    // The destructor calls Remove; with this set it does not ask the server to remove a group that
    // it refused to make.
    group->m_removed = true;
    return nullptr;
  }
  group->Connect(unknown.Get());
  // The group exists on the server by now, so m_removed stays false and the destructor takes it
  // back.
  if (!group->m_itemMgt || !group->m_syncIo) {
    error = E_NOINTERFACE;
    return nullptr;
  }
  return group;
}

// A missing state or asynchronous interface, or a failed Advise, is no error here; the methods
// that need them return E_NOINTERFACE later.
void ClientGroup::Connect(IUnknown* group) {
  group->QueryInterface(IID_IOPCItemMgt, m_itemMgt.ReceiveVoid());
  group->QueryInterface(IID_IOPCGroupStateMgt, m_stateMgt.ReceiveVoid());
  group->QueryInterface(IID_IOPCSyncIO, m_syncIo.ReceiveVoid());
  group->QueryInterface(IID_IOPCAsyncIO2, m_asyncIo.ReceiveVoid());
  com::ComPtr<IConnectionPointContainer> points;
  if (FAILED(group->QueryInterface(IID_IConnectionPointContainer, points.ReceiveVoid())) || !points) return;
  if (FAILED(points->FindConnectionPoint(IID_IOPCDataCallback, m_point.Receive())) || !m_point) return;
  auto callback = com::ComPtr<IOPCDataCallback>::Share(new DataCallback(m_items));
  if (FAILED(m_point->Advise(callback.Get(), &m_cookie))) {
    // A cookie of 0 stands for no callback; Remove, ReadAsync and Refresh test for it.
    m_cookie = 0;
    m_point.Reset();
  }
}

// Works once, from the destructor at the latest. The callback is disconnected while its connection
// point is still held, then the interfaces are released. RemoveGroup comes last because, without
// force, a server may keep a group that is still referenced. If the server has gone, only the
// local pointers are let go.
void ClientGroup::Remove() {
  if (m_removed) return;
  m_removed = true;
  const bool gone = ServerGone();
  if (m_point && m_cookie != 0 && !gone) m_point->Unadvise(m_cookie);
  m_point.Reset();
  m_asyncIo.Reset();
  m_syncIo.Reset();
  m_stateMgt.Reset();
  m_itemMgt.Reset();
  if (!gone) m_server->RemoveGroup(m_serverGroup, FALSE);
}

// After a call to the server, added has one entry per item in the same order, with handle 0 for a
// refused one: if the second of three is refused, the handles are h1, 0, h3. The result can be a
// success while single items failed, so callers have to read each error.
HRESULT ClientGroup::AddItems(const std::vector<ItemSpec>& items, std::vector<AddedItem>& added) {
  added.clear();
  if (ServerGone()) return RPC_E_DISCONNECTED;
  if (items.empty()) return S_OK;
  std::vector<OPCITEMDEF> definitions;
  definitions.reserve(items.size());
  std::vector<OPCHANDLE> handles;
  handles.reserve(items.size());
  for (const ItemSpec& item : items) {
    ItemRecord record;
    record.itemId = item.itemId;
    record.active = item.active;
    // The record is made before the call because its handle goes into the definition, and the
    // server names the item by that handle when it sends data.
    const OPCHANDLE handle = m_items->Add(std::move(record));
    handles.push_back(handle);
    definitions.push_back({nullptr, const_cast<LPWSTR>(item.itemId.c_str()), item.active ? TRUE : FALSE, handle, 0,
                           nullptr, VT_EMPTY, 0});
  }
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  const HRESULT result =
      m_itemMgt->AddItems(static_cast<DWORD>(definitions.size()), definitions.data(), &results, &errors);
  std::vector<OPCHANDLE> refused;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // When the whole call fails there are no item errors to read, so each item takes the call's
    // result.
    const HRESULT error = FAILED(result) ? result : errors[i];
    if (FAILED(error)) {
      refused.push_back(handles[i]);
      added.push_back({0, error});
      continue;
    }
    m_items->SetAdded(handles[i], results[i].hServer, results[i].vtCanonicalDataType, results[i].dwAccessRights);
    added.push_back({handles[i], error});
  }
  if (results != nullptr) {
    // Each blob is an allocation of its own and has to go before the array that points to it.
    for (std::size_t i = 0; i < items.size(); ++i) CoTaskMemFree(results[i].pBlob);
  }
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
  m_items->Remove(refused);
  return result;
}

HRESULT ClientGroup::RemoveItems(const std::vector<OPCHANDLE>& clientHandles) {
  if (ServerGone()) return RPC_E_DISCONNECTED;
  KnownItems known = Known(*m_items, clientHandles);
  if (known.server.empty()) return S_OK;
  HRESULT* errors = nullptr;
  const HRESULT result = m_itemMgt->RemoveItems(static_cast<DWORD>(known.server.size()), known.server.data(), &errors);
  CoTaskMemFree(errors);
  // The client forgets the items whatever the server answered: a removed item cannot come back.
  m_items->Remove(known.client);
  return result;
}

HRESULT ClientGroup::SetActive(bool active) {
  if (ServerGone()) return RPC_E_DISCONNECTED;
  if (!m_stateMgt) return E_NOINTERFACE;
  DWORD revised = 0;
  BOOL state = active ? TRUE : FALSE;
  // A null leaves that setting of the group as it is, so only the active state changes.
  const HRESULT result = m_stateMgt->SetState(nullptr, &revised, &state, nullptr, nullptr, nullptr, nullptr);
  if (SUCCEEDED(result)) m_settings.active = active;
  return result;
}

HRESULT ClientGroup::SetItemsActive(const std::vector<OPCHANDLE>& clientHandles, bool active,
                                    std::vector<ItemOutcome>& failed) {
  if (ServerGone()) return RPC_E_DISCONNECTED;
  KnownItems known = Known(*m_items, clientHandles);
  if (known.server.empty()) return S_OK;
  HRESULT* errors = nullptr;
  const HRESULT result = m_itemMgt->SetActiveState(static_cast<DWORD>(known.server.size()), known.server.data(),
                                                   active ? TRUE : FALSE, &errors);
  if (FAILED(result)) return result;
  for (std::size_t i = 0; i < known.client.size(); ++i) {
    // Taken over item by item, so that a refused item keeps its old state in the table.
    // CollectFailures frees errors and therefore comes after the loop.
    if (SUCCEEDED(errors[i])) m_items->SetActive(known.client[i], active);
  }
  CollectFailures(known.client, errors, failed);
  return result;
}

HRESULT ClientGroup::Read(OPCDATASOURCE source, const std::vector<OPCHANDLE>& clientHandles,
                          std::vector<ItemOutcome>& failed) {
  if (ServerGone()) return RPC_E_DISCONNECTED;
  KnownItems known = Known(*m_items, clientHandles);
  if (known.server.empty()) return S_OK;
  OPCITEMSTATE* states = nullptr;
  HRESULT* errors = nullptr;
  const HRESULT result =
      m_syncIo->Read(source, static_cast<DWORD>(known.server.size()), known.server.data(), &states, &errors);
  if (FAILED(result)) return result;
  for (std::size_t i = 0; i < known.client.size(); ++i) {
    // Set for successes too, so that a good read replaces an earlier error.
    m_items->SetError(known.client[i], errors[i]);
    if (SUCCEEDED(errors[i])) {
      m_items->Deliver(known.client[i], states[i].vDataValue, states[i].wQuality, states[i].ftTimeStamp);
    }
    // Frees a string or array held by the value, and so has to follow Deliver, which is passed
    // that value.
    VariantClear(&states[i].vDataValue);
  }
  CoTaskMemFree(states);
  CollectFailures(known.client, errors, failed);
  return result;
}

HRESULT ClientGroup::ReadAsync(OPCDATASOURCE source, const std::vector<OPCHANDLE>& clientHandles,
                               std::vector<ItemOutcome>& failed) {
  // An asynchronous read of the cache is the cache's refresh of the group's active items.
  if (source == OPC_DS_CACHE) return Refresh(OPC_DS_CACHE);
  if (ServerGone()) return RPC_E_DISCONNECTED;
  // Without a connected callback the answer would have nowhere to arrive.
  if (!m_asyncIo || m_cookie == 0) return E_NOINTERFACE;
  KnownItems known = Known(*m_items, clientHandles);
  if (known.server.empty()) return S_OK;
  DWORD cancelId = 0;
  HRESULT* errors = nullptr;
  // The errors say only whether the read of each item was accepted; the values come later through
  // the callback. Refresh draws on the same transaction counter, which keeps the numbers of both
  // kinds of request apart.
  const HRESULT result = m_asyncIo->Read(static_cast<DWORD>(known.server.size()), known.server.data(),
                                         m_nextTransaction++, &cancelId, &errors);
  if (FAILED(result)) return result;
  CollectFailures(known.client, errors, failed);
  return result;
}

HRESULT ClientGroup::Write(OPCHANDLE clientHandle, const VARIANT& value) {
  if (ServerGone()) return RPC_E_DISCONNECTED;
  ItemRecord record;
  if (!m_items->Find(clientHandle, record)) return E_INVALIDARG;
  OPCHANDLE server = record.serverHandle;
  // A shallow copy, because the call takes a pointer that is not const. It is not cleared: its
  // string or array still belongs to the caller's value.
  VARIANT copy = value;
  HRESULT* errors = nullptr;
  const HRESULT result = m_syncIo->Write(1, &server, &copy, &errors);
  if (FAILED(result)) return result;
  const HRESULT itemError = errors[0];
  CoTaskMemFree(errors);
  m_items->SetError(clientHandle, itemError);
  // The call can succeed while its one item is refused, so the item's own error is the result.
  return itemError;
}

HRESULT ClientGroup::Refresh(OPCDATASOURCE source) {
  if (ServerGone()) return RPC_E_DISCONNECTED;
  if (!m_asyncIo || m_cookie == 0) return E_NOINTERFACE;
  DWORD cancelId = 0;
  return m_asyncIo->Refresh2(source, m_nextTransaction++, &cancelId);
}

}  // namespace nx::opctarvel
