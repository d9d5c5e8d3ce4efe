// An OPC Data Access group: the COM object a client gets from AddGroup or CloneGroup. It owns
// the group's state (name, active flag, update rate, keep-alive, deadband, time bias, client
// handle), its items, and the update thread that sends the items' changes to the client's
// IOPCDataCallback and OPC DA 1.0 advise sinks.
//
// Locks: the state lock guards the scalar state and the advise sinks and is never held while
// calling out; the item lock (re-entrant) guards the item list and is held for whole item
// management calls and while the update thread reads the changes; then each item's own lock.
// No client is ever called with either lock held, so a client may call its group from its
// callbacks, release it there included.
#pragma once

#include <array>
#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/data_object.h"
#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/callback_connection.h"
#include "server/opc/groups/async_io.h"
#include "server/opc/groups/async_request_queue.h"
#include "server/opc/groups/change_set.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/sync_io.h"
#include "server/opc/groups/update_signals.h"
#include "server/opc/handle_object.h"

namespace nx::opc {

class COpcServer;
class COpcTrace;

class COpcGroup final : public COpcHandleObject,
                        public IOPCGroupStateMgt2,
                        public IOPCItemMgt,
                        public IOPCItemDeadbandMgt,
                        public IOPCItemSamplingMgt,
                        public IDataObject,
                        private AsyncItemSource {
 public:
  // A new inactive group of `server`; starts its update thread (std::system_error when it
  // cannot).
  COpcGroup(COpcServer* server, std::u16string name, DWORD clientId);
  // A clone of `source`: its rates, keep-alive, client handle, time bias, deadband and items
  // in their order; inactive and without a server until CloneGroup hands it to one.
  COpcGroup(std::u16string name, DWORD clientId, COpcGroup& source);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IOPCGroupStateMgt, IOPCGroupStateMgt2
  HRESULT GetState(DWORD* updateRate, BOOL* active, LPWSTR* name, LONG* timeBias, FLOAT* percentDeadband, DWORD* lcid,
                   OPCHANDLE* clientGroup, OPCHANDLE* serverGroup) override;
  HRESULT SetState(DWORD* requestedUpdateRate, DWORD* revisedUpdateRate, BOOL* active, LONG* timeBias,
                   FLOAT* percentDeadband, DWORD* lcid, OPCHANDLE* clientGroup) override;
  HRESULT SetName(LPCWSTR name) override;
  HRESULT CloneGroup(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override;
  HRESULT SetKeepAlive(DWORD keepAliveTime, DWORD* revisedKeepAliveTime) override;
  HRESULT GetKeepAlive(DWORD* keepAliveTime) override;

  // IOPCItemMgt
  HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) override;
  HRESULT ValidateItems(DWORD count, OPCITEMDEF* items, BOOL blobUpdate, OPCITEMRESULT** results,
                        HRESULT** errors) override;
  HRESULT RemoveItems(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override;
  HRESULT SetActiveState(DWORD count, OPCHANDLE* serverItems, BOOL active, HRESULT** errors) override;
  HRESULT SetClientHandles(DWORD count, OPCHANDLE* serverItems, OPCHANDLE* clientItems, HRESULT** errors) override;
  HRESULT SetDatatypes(DWORD count, OPCHANDLE* serverItems, VARTYPE* requestedTypes, HRESULT** errors) override;
  HRESULT CreateEnumerator(REFIID iid, LPUNKNOWN* enumerator) override;

  // IOPCItemDeadbandMgt
  HRESULT SetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT* percentDeadband, HRESULT** errors) override;
  HRESULT GetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT** percentDeadband, HRESULT** errors) override;
  HRESULT ClearItemDeadband(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override;

  // IOPCItemSamplingMgt (item_sampling.cpp)
  HRESULT SetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD* requestedRates, DWORD** revisedRates,
                              HRESULT** errors) override;
  HRESULT GetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD** rates, HRESULT** errors) override;
  HRESULT ClearItemSamplingRate(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override;
  HRESULT SetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL* enable, HRESULT** errors) override;
  HRESULT GetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL** enable, HRESULT** errors) override;

  // IDataObject: the OPC DA 1.0 subscriptions.
  HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  IUnknown* Identity() { return static_cast<IOPCGroupStateMgt2*>(this); }

  std::u16string GetName() const;
  void StoreName(std::u16string name);
  bool IsActive() const override { return m_active; }
  // Follows the tag database: active items are (de)activated with the group; a deactivated
  // group's items report "not connected".
  void SetActive(bool active);
  // Stores the request and re-registers every item at the revised rate; returns that rate.
  DWORD SetUpdateRate(DWORD milliseconds);
  DWORD GetRevisedUpdateRate() const { return m_revisedRate; }
  void SetClientGroupHandle(OPCHANDLE handle);
  // Null: the machine's time-zone bias.
  void SetTimeBias(const LONG* bias);
  // A percent (0 to 100), kept as a fraction; the items without their own deadband take it.
  void SetDeadband(float percent);
  double GetDeadband() const;
  // The locale of the group's server (the groups of one server share it).
  LCID GetLocale() const;
  // Wakes the update thread for an item's first value.
  void SignalDataChanged() { m_signals.SignalDataChanged(); }
  // Marks the group removed from its server and cancels its pending requests; true for the
  // first call only.
  bool MarkRemoved();
  // OPC DA 1.0: whether `connection` names an advised stream connection, and the target of a
  // completion through it: a write's goes to the write-complete sink, a read's to the data sink
  // without time stamps when `connection` names that one, else to the one with time stamps.
  bool HasDa10Advise(DWORD connection) const;
  CompletionTarget Da10Target(DWORD connection, bool write, bool& withTime) const;
  // OPC DA 2.0/3.0: the target of a completion to the advised data callback (null without one).
  CompletionTarget CallbackTarget(RequestKind kind, DWORD transactionId) const;
  // Whether data changes and asynchronous completions reach the data callback.
  void SetAsyncEnable(bool enable) { m_asyncEnable = enable; }
  bool GetAsyncEnable() const { return m_asyncEnable; }
  // Hands a value, converted to the item's canonical type, to the item's device under the
  // request ID its outcome must carry; the item is looked up under the item lock.
  HRESULT WriteItemValue(OPCHANDLE serverItem, const VARIANT& value, DWORD requestId);
  // A device's write outcome for one of this group's items, under the request ID the write
  // was started with.
  void OnItemWriteComplete(DWORD requestId, OPCHANDLE serverItem, bool success) {
    m_requests.OnItemWriteComplete(requestId, serverItem, success);
  }
  // A reference unless the group is already being destroyed.
  bool TryAddRef();
  LONG ReferenceCount() const { return m_references; }

  // The server's shutdown notice: every item reports bad quality, then the update thread ends.
  void StopForShutdown();
  // Ends the update thread and deactivates, detaches and destroys every item.
  void ReleaseAllItems();
  // The server goes away: the group answers on its own from now on.
  void DetachServer();

 private:
  friend class AsyncCalls;
  friend class COpcAsyncIO;
  friend class COpcAsyncIO3;
  friend class COpcSyncIO;

  ~COpcGroup() override;
  void StartThread();
  // Ends the update thread and waits for it; asked from a callback on the thread itself, the
  // loop ends after its pass.
  void StopThread();

  // The group whose update pass runs on this thread (null outside a pass).
  static COpcGroup*& PassGroup();
  struct UpdatePassScope {
    explicit UpdatePassScope(COpcGroup& group) { PassGroup() = &group; }
    ~UpdatePassScope() { PassGroup() = nullptr; }
    UpdatePassScope(const UpdatePassScope&) = delete;
    UpdatePassScope& operator=(const UpdatePassScope&) = delete;
  };

  // Items (group_items.cpp).
  std::unique_lock<nx::sync::OrderedRecursiveMutex> LockItems() const override { return std::unique_lock(m_itemLock); }
  COpcItem* FindItem(OPCHANDLE handle) const override;
  COpcItem* CreateItem();
  COpcItem* CloneItem(const COpcItem& source);
  void DestroyItem(COpcItem* item);
  HRESULT AddItemToDatabase(COpcItem& item, VARTYPE& type, DWORD& access);
  HRESULT RemoveItemFromDatabase(COpcItem& item);
  bool ReAddItem(COpcItem& item);
  bool CanConvertTo(VARTYPE requested, VARTYPE canonical) const;
  HRESULT ValidateItemId(const std::u16string& itemId, VARTYPE& type, DWORD& access);

  // The update thread (update_thread.cpp).
  void UpdateLoop();
  void CollectPeriodic(ChangeSet& changes);
  // Under the item lock: m_passItems, made again when stale.
  const std::vector<COpcItem*>& PassItems();
  void CollectInitial(ChangeSet& changes);
  // Keeps the entry the item's pass read filled (kCurrent), or takes it back and reads the
  // item's queued samples, up to `samples` (kSamples), or nothing (kNothing).
  void Collect(COpcItem& item, COpcItem::PassRead read, ChangeSet& changes, std::size_t samples);
  // The item's current value, or up to `samples` of its queued samples.
  void Read(COpcItem& item, ChangeSet& changes, std::size_t samples);
  void Deliver(ChangeSet& changes);
  // With `takeValues` the callback's value array takes the entries' values over, leaving them
  // empty (nobody reads them after the callback); else it gets copies.
  void SendDataCallback(IOPCDataCallback& callback, ChangeSet& changes, bool takeValues);
  // Whether an OPC DA 1.0 stream sink is advised.
  bool HasStreamSinks() const;
  void SendKeepAlive();
  void SendStreams(const ChangeSet& changes);
  std::u16string ItemIdText(OPCHANDLE serverHandle) const;

  // Runs `action` with the group's server while it has one; false without server.
  template <typename Action>
  bool WithServer(Action&& action) const {
    std::lock_guard lock(m_serverLock);
    if (m_server == nullptr) return false;
    action(*m_server);
    return true;
  }

  const DWORD m_clientId;
  mutable nx::sync::OrderedMutex m_serverLock{nx::sync::LockLevel::kOpcGroupServer};
  COpcServer* m_server;

  mutable nx::sync::OrderedMutex m_stateLock{nx::sync::LockLevel::kServerState};
  std::u16string m_name;
  std::atomic<bool> m_active{false};
  DWORD m_requestedRate = 0;
  std::atomic<DWORD> m_revisedRate{0};
  std::atomic<DWORD> m_keepAlive{0};
  std::atomic<OPCHANDLE> m_clientGroup{0};
  LONG m_timeBias = 0;
  double m_deadband = 0;
  std::atomic<bool> m_removed{false};
  std::atomic<bool> m_sendAllAfterDataAdvise{false};
  std::atomic<bool> m_sendAllAfterCallbackAdvise{false};
  std::array<UINT, 3> m_formats{};
  std::array<com::ComPtr<IAdviseSink>, 3> m_sinks;

  mutable nx::sync::OrderedRecursiveMutex m_itemLock{nx::sync::LockLevel::kOpcGroupItems};
  std::list<COpcItem*> m_items;  // newest first
  std::unordered_map<OPCHANDLE, std::list<COpcItem*>::iterator> m_itemsByHandle;
  // The items in the list's order in one array, for the periodic passes: walking the list's
  // nodes waits on memory node after node, while an array lets the items be fetched ahead.
  // Made again by the first pass after the list changed.
  std::vector<COpcItem*> m_passItems;
  bool m_passItemsStale = true;
  bool m_itemsReleased = false;

  CallbackConnection m_callback;
  std::atomic<bool> m_asyncEnable{true};
  COpcSyncIO m_syncIo{*this};
  COpcAsyncIO m_asyncIo{*this};
  COpcAsyncIO3 m_asyncIo3{*this};
  CAsyncRequestQueue m_requests{*this, m_clientId};
  UpdateSignals m_signals;
  nx::sync::OrderedMutex m_threadLock{nx::sync::LockLevel::kServerState};
  std::thread m_thread;
  std::atomic<bool> m_destroying{false};
  bool m_releasedInPass = false;  // the update thread's own: the last reference went in its pass
  std::atomic<LONG> m_references{0};
};

}  // namespace nx::opc
