// One OPC group on the channel's server for every device, and one OPC item of it for every
// distinct address of the device's tags: their settings, their interfaces on the server, the
// callback they set up (an OPC DA 2.0 connection point or an OPC DA 1.0 data advise), and the
// queues and request state machine of reads and writes.
//
// Threads: tags attach and detach on the server's threads (under the group's lock, which
// guards the item map and the tag count); the timer thread reads items under their own locks
// and pushes writes; every call to the server runs on the connection's worker in Tick; the
// sinks update items and post results from COM threads and never take the group's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drivers/clients/opclink/live_objects.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/kit/queues/locked_queue.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/variant.h"
#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"

class CDevice;
class CScanTag;

namespace nx::opclink {

class ConnectionCore;

// The value types a tag can be served: the scalars, no currency, no arrays.
bool IsSupportedVarType(VARTYPE type);

// Milliseconds since `start` on the tick source; across a wrap (now below start) one less,
// the rule every timer of the driver counts by.
DWORD TickDelta(DWORD start);

// A FILETIME of the wall clock now.
FILETIME FileTimeNow();

class OpcItem final : public LiveObject {
 public:
  OpcItem(std::u16string itemId, bool watchdog);
  ~OpcItem() override;

  const std::u16string itemId;
  const bool watchdog;
  OPCHANDLE handle = 0;  // the client handle, set once when made

  // Guarded by the group's lock.
  int references = 0;

  // Set by the worker; read by the timer thread.
  std::atomic<bool> added{false};
  std::atomic<bool> supported{false};
  std::atomic<bool> readPending{false};
  std::atomic<bool> writePending{false};
  // The worker's alone.
  VARTYPE canonicalType = VT_EMPTY;
  DWORD accessRights = 1;
  OPCHANDLE serverHandle = 0;

  // A value of an unsupported type clears the value and reads Bad; an unsupported item takes
  // nothing.
  void Update(const VARIANT& value, WORD quality, const FILETIME& timestamp);
  void SetQuality(WORD quality);
  void MarkUnsupported();
  // The value (VT_EMPTY when there is none), quality and time stamp.
  void Get(VARIANT& value, WORD& quality, FILETIME& timestamp);

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  VARIANT m_value{};
  WORD m_quality = 0x1C;
  FILETIME m_timestamp{};
};

std::shared_ptr<OpcItem> MakeItem(std::u16string itemId, bool watchdog);

// A read's completion, from either kind of callback.
struct ReadEntry {
  bool present = false;
  OPCHANDLE clientHandle = 0;
  VARIANT value{};
  WORD quality = 0;
  FILETIME timestamp{};
};
struct ReadResult {
  int source = 2;  // 1 an OPC DA 1.0 stream, 2 an OPC DA 2.0 callback
  DWORD transactionId = 0;
  std::vector<ReadEntry> entries;
  ReadResult() = default;
  ReadResult(const ReadResult&) = delete;
  ReadResult& operator=(const ReadResult&) = delete;
  ~ReadResult();
};

struct WriteEntry {
  bool present = false;
  OPCHANDLE clientHandle = 0;
  HRESULT error = S_OK;
};
struct WriteResult {
  int source = 2;
  DWORD transactionId = 0;
  std::vector<WriteEntry> entries;
};

// A write the timer thread handed over: the record, its item and a copy of the value.
struct PendingWrite {
  CScanTag* record = nullptr;
  std::shared_ptr<OpcItem> item;
  VARIANT value{};
  bool awaiting = false;   // accepted by the server, its completion not yet seen
  bool confirmed = false;  // completed without error
  PendingWrite() = default;
  PendingWrite(CScanTag* r, std::shared_ptr<OpcItem> i, const VARIANT& v);
  PendingWrite(PendingWrite&& other) noexcept;
  PendingWrite& operator=(PendingWrite&& other) noexcept;
  PendingWrite(const PendingWrite&) = delete;
  PendingWrite& operator=(const PendingWrite&) = delete;
  ~PendingWrite();
};

enum class RequestState { Idle, ReadQueued, ReadPending, WriteQueued, WritePending };

class OpcGroup final : public LiveObject {
 public:
  OpcGroup(CDevice* device, ConnectionCore& connection, const DeviceSettings& settings, std::u16string deviceFullName);
  ~OpcGroup() override;
  // A group with its client handle.
  static std::shared_ptr<OpcGroup> Make(CDevice* device, ConnectionCore& connection, const DeviceSettings& settings,
                                        std::u16string deviceFullName);

  CDevice* Device() const { return m_device; }
  OPCHANDLE Handle() const { return m_handle; }
  const std::u16string& DeviceFullName() const { return m_deviceFullName; }
  std::u16string Name();
  bool IsAdded() const { return m_added.load(); }
  DWORD RevisedUpdateRate() const { return m_revisedRate.load(); }
  RequestState State() const { return m_state.load(); }

  // Server threads. Return the tag count after the change.
  int AttachTag(const std::u16string& address, std::shared_ptr<OpcItem>& item);
  int DetachTag(const std::shared_ptr<OpcItem>& item);

  // The worker.
  HRESULT AddToServer(IOPCServer* server);
  void RemoveFromServer(IOPCServer* server);
  // The group's item management on the server while it is added; null before, after, or when
  // the server's group lacks it.
  IOPCItemMgt* ItemManagement() const { return m_itemMgt.Get(); }
  void Reset(IOPCServer* server);
  void FailPendingRequests();
  bool IsWatchdogOk();
  void Tick();
  void MarkClosing() { m_closing = true; }

  // The sinks.
  void PostReadResult(std::unique_ptr<ReadResult> result);
  void PostWriteResult(std::unique_ptr<WriteResult> result);
  void DataChangeSeen();
  void SetDeviceError(bool error);

  // The timer thread: false when the write cannot be queued.
  bool PushWrite(CScanTag* record, const std::shared_ptr<OpcItem>& item, const VARIANT& value);
  // Items of the map, for tests.
  std::size_t ItemCount();

 private:
  struct ItemOp {
    bool remove = false;
    std::shared_ptr<OpcItem> item;
  };

  bool WatchdogWanted() const;
  void AcquireInterfaces();
  void ReleaseInterfaces();
  void ProcessItemOps();
  void AddItems(const std::vector<std::shared_ptr<OpcItem>>& items);
  void RemoveItems(const std::vector<std::shared_ptr<OpcItem>>& items);
  void ReportItemError(UINT message, const std::u16string& itemId, HRESULT call, const HRESULT* errors, std::size_t i);
  std::vector<std::shared_ptr<OpcItem>> ItemsOfMap();

  void TakeOverWrites();
  bool PollDue();
  void StartPoll();
  void IssueRead();
  bool Read20(std::vector<OPCHANDLE>& handles);
  bool Read10(std::vector<OPCHANDLE>& handles);
  void WaitForRead();
  void EndRead(bool succeeded);
  void IssueWrite();
  bool Write20();
  bool Write10();
  void WaitForWrite();
  void EndWrite(bool succeeded);
  void FailWrite(PendingWrite& write);
  void NextAfterBatch();
  bool HasCallback() const { return m_cookie20 != 0 || m_dataConnection != 0; }
  bool CanWrite() const { return m_cookie20 != 0 || m_writeConnection != 0; }

  CDevice* const m_device;
  ConnectionCore& m_connection;
  const std::u16string m_deviceFullName;
  OPCHANDLE m_handle = 0;

  // Settings, read once.
  std::u16string m_name;
  const DWORD m_mode;
  const DWORD m_updateRate;
  const float m_deadband;
  const DWORD m_locale;
  const DWORD m_readSize;
  const DWORD m_writeSize;
  const DWORD m_readTimeout;
  const DWORD m_writeTimeout;
  const std::u16string m_watchdogItemId;
  const bool m_watchdogEnabled;
  const DWORD m_watchdogPeriods;
  LONG m_timeBias = 0;

  // Guarded by m_lock.
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::map<std::u16string, std::shared_ptr<OpcItem>> m_items;
  int m_tagCount = 0;
  nx::sync::OrderedMutex m_nameLock{nx::sync::LockLevel::kDriverLeaf};

  nx::kit::LockedQueue<ItemOp> m_itemOps;

  // The worker's, some read elsewhere.
  std::atomic<bool> m_added{false};
  std::atomic<DWORD> m_revisedRate{0};
  OPCHANDLE m_serverHandle = 0;
  bool m_polledOnce = false;
  DWORD m_lastPoll = 0;
  std::atomic<DWORD> m_watchdogTick{0};
  std::atomic<bool> m_watchdogArmed{false};
  std::atomic<bool> m_watchdogAddFailed{false};
  std::atomic<bool> m_closing{false};
  std::atomic<RequestState> m_state{RequestState::Idle};

  com::ComPtr<IOPCGroupStateMgt> m_stateMgt;
  com::ComPtr<IOPCItemMgt> m_itemMgt;
  com::ComPtr<IDataObject> m_dataObject;
  com::ComPtr<IOPCAsyncIO> m_async10;
  com::ComPtr<IConnectionPointContainer> m_points;
  com::ComPtr<IOPCAsyncIO2> m_async20;
  com::ComPtr<IUnknown> m_otherInterfaces[7];
  com::ComPtr<IOPCDataCallback> m_sink20;
  DWORD m_cookie20 = 0;
  com::ComPtr<IAdviseSink> m_sink10;
  DWORD m_dataConnection = 0;
  DWORD m_writeConnection = 0;

  nx::kit::LockedQueue<PendingWrite> m_incomingWrites;
  std::deque<PendingWrite> m_writesToIssue;
  std::vector<PendingWrite> m_writeBatch;
  DWORD m_writeTransaction = 0;
  DWORD m_writeStart = 0;
  nx::kit::LockedQueue<std::unique_ptr<WriteResult>> m_writeResults;

  std::deque<std::weak_ptr<OpcItem>> m_readQueue;
  std::vector<std::shared_ptr<OpcItem>> m_readBatch;
  DWORD m_readTransaction = 0;
  DWORD m_readStart = 0;
  nx::kit::LockedQueue<std::unique_ptr<ReadResult>> m_readResults;
};

}  // namespace nx::opclink
