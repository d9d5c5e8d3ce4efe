/*
 * Runs one device's group on an OPC server: its items, its polled reads and its writes. Attaching
 * and detaching tags changes a counted item map and queues item operations, which Tick carries out
 * between requests. Tick is a state machine with one request outstanding at a time; callbacks post
 * results to queues, and a later Tick matches them by transaction ID or times the request out.
 * Every accepted write must end in a completion posted to the connection, whether it succeeds,
 * fails or is dropped by a reset or the destructor.
 */
#include "drivers/clients/opclink/group.h"

#include <algorithm>
#include <mutex>

#include "common/contract/device.h"
#include "drivers/clients/opclink/connection.h"
#include "drivers/clients/opclink/sinks.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/com/connection_points.h"
#include "platform/com/task_memory.h"
#include "platform/resources/string_table.h"
#include "platform/win/clock.h"

namespace nx::opclink {
namespace {

// The most items passed to the server in one add or remove call.
constexpr std::size_t kItemBatch = 128;

// An empty text gives null, and so does a failed allocation. The caller frees the copy with
// CoTaskMemFree, which accepts null.
LPWSTR TaskCopy(const std::u16string& text) {
  if (text.empty()) return nullptr;
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::copy_n(text.c_str(), text.size() + 1, copy);
  return copy;
}

std::u16string OwnText(UINT id) {
  std::u16string text = nx::resources::LoadStringOfModuleAt(&kItemBatch, id).value_or(u"");
  if (text.size() > 63) text.resize(63);
  return text;
}

std::u16string Hex(HRESULT value) {
  WCHAR buffer[16];
  const char* digits = "0123456789ABCDEF";
  const auto bits = static_cast<std::uint32_t>(value);
  buffer[0] = u'0';
  buffer[1] = u'x';
  // The highest four bits come first, and leading zeros are kept: 0x80004005 gives 8 at shift 28
  // and 5 at shift 0. The result is always ten characters, so the length is passed and no
  // terminator is needed.
  for (int i = 0; i < 8; ++i) buffer[2 + i] = static_cast<WCHAR>(digits[(bits >> (28 - 4 * i)) & 0xF]);
  return std::u16string(buffer, 10);
}

}  // namespace

// Only scalar types pass. An array type such as VT_ARRAY | VT_I2 has a different number from VT_I2
// and falls to the default, as does VT_EMPTY.
bool IsSupportedVarType(VARTYPE type) {
  switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_BOOL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
      return true;
    default:
      return false;
  }
}

DWORD TickDelta(DWORD start) {
  const DWORD now = GetTickCount();
  return now >= start ? now - start : now - start - 1;
}

FILETIME FileTimeNow() {
  const ULONGLONG now = nx::win::WallClockNow();
  return FILETIME{static_cast<DWORD>(now), static_cast<DWORD>(now >> 32)};
}

// ---- items ----

OpcItem::OpcItem(std::u16string id, bool isWatchdog)
    : itemId(std::move(id)), watchdog(isWatchdog), m_timestamp(FileTimeNow()) {
  VariantInit(&m_value);
}

OpcItem::~OpcItem() {
  // The handle was given to the server as the client handle, so a callback may still carry it
  // after the item is gone; removing it makes a later lookup find nothing.
  TheLiveObjects().Remove(handle);
  VariantClear(&m_value);
}

void OpcItem::Update(const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  std::lock_guard lock(m_lock);
  // Once the server has reported a type the driver cannot hold, the item stays Bad and empty
  // whatever arrives later. Before the add is complete the type is not known, so values are let
  // through.
  if (added.load() && !supported.load()) return;
  if (!IsSupportedVarType(value.vt)) {
    VariantClear(&m_value);
    m_quality = OPC_QUALITY_BAD;
  } else if (SUCCEEDED(VariantCopy(&m_value, &value))) {
    m_quality = quality;
  } else {
    VariantClear(&m_value);
    m_quality = OPC_QUALITY_BAD;
  }
  // The timestamp is taken even when the value was refused, so it tells when the quality turned
  // Bad.
  m_timestamp = timestamp;
}

void OpcItem::SetQuality(WORD quality) {
  std::lock_guard lock(m_lock);
  m_quality = quality;
}

void OpcItem::MarkUnsupported() {
  std::lock_guard lock(m_lock);
  // The flag changes under the same lock Update holds while testing it, so no update can store a
  // value between the flag and the clearing below.
  supported = false;
  m_quality = OPC_QUALITY_BAD;
  VariantClear(&m_value);
}

void OpcItem::Get(VARIANT& value, WORD& quality, FILETIME& timestamp) {
  std::lock_guard lock(m_lock);
  // The caller must pass an initialized variant, because its old content is freed here. It
  // receives its own copy and has to clear it.
  VariantClear(&value);
  if (FAILED(VariantCopy(&value, &m_value))) VariantInit(&value);
  quality = m_quality;
  timestamp = m_timestamp;
}

std::shared_ptr<OpcItem> MakeItem(std::u16string itemId, bool watchdog) {
  auto item = std::make_shared<OpcItem>(std::move(itemId), watchdog);
  // Registering needs the shared pointer, so it happens after construction. The handle must be set
  // before the item is queued for adding, since AddItems sends it to the server.
  item->handle = TheLiveObjects().Add(item);
  return item;
}

ReadResult::~ReadResult() {
  for (ReadEntry& entry : entries) VariantClear(&entry.value);
}

PendingWrite::PendingWrite(CScanTag* r, std::shared_ptr<OpcItem> i, const VARIANT& v) : record(r), item(std::move(i)) {
  VariantInit(&value);
  VariantCopy(&value, &v);
}
PendingWrite::PendingWrite(PendingWrite&& other) noexcept
    : record(other.record),
      item(std::move(other.item)),
      value(other.value),
      awaiting(other.awaiting),
      confirmed(other.confirmed) {
  // The variant's bits were taken over, including a string pointer if there is one. Emptying the
  // source leaves a single owner, otherwise both destructors would free the same string.
  VariantInit(&other.value);
}
PendingWrite& PendingWrite::operator=(PendingWrite&& other) noexcept {
  if (this != &other) {
    VariantClear(&value);
    record = other.record;
    item = std::move(other.item);
    value = other.value;
    awaiting = other.awaiting;
    confirmed = other.confirmed;
    VariantInit(&other.value);
  }
  return *this;
}
PendingWrite::~PendingWrite() { VariantClear(&value); }

// ---- the group ----

OpcGroup::OpcGroup(CDevice* device, ConnectionCore& connection, const DeviceSettings& s, std::u16string deviceFullName)
    : m_device(device),
      m_connection(connection),
      m_deviceFullName(std::move(deviceFullName)),
      m_name(static_cast<const WCHAR*>(s.name), static_cast<std::size_t>(s.name.GetLength())),
      m_mode(s.updateMode),
      m_updateRate(s.updateRateMs),
      m_deadband(s.deadband),
      m_locale(s.languageId),
      m_readSize(std::clamp<DWORD>(s.maxItemsPerRead, 1, 512)),
      m_writeSize(std::clamp<DWORD>(s.maxItemsPerWrite, 1, 512)),
      m_readTimeout(s.readTimeoutMs),
      m_writeTimeout(s.writeTimeoutMs),
      m_watchdogItemId(static_cast<const WCHAR*>(s.watchdogItemId),
                       static_cast<std::size_t>(s.watchdogItemId.GetLength())),
      m_watchdogEnabled(s.watchdogEnabled),
      m_watchdogPeriods(s.watchdogPeriods) {}

OpcGroup::~OpcGroup() {
  // From here on PushWrite and the result posts refuse new entries, so the queues emptied below
  // are not refilled by later calls.
  m_closing = true;
  TheLiveObjects().Remove(m_handle);
  // A write can wait in three places: just received, taken over, or sent to the server. Each one
  // is completed as failed so that its tag is not left waiting. The connection must therefore
  // outlive the group.
  for (PendingWrite& write : m_incomingWrites.TakeAll()) m_connection.PostWriteCompletion(write.record, false);
  for (PendingWrite& write : m_writesToIssue) m_connection.PostWriteCompletion(write.record, false);
  for (PendingWrite& write : m_writeBatch) m_connection.PostWriteCompletion(write.record, false);
  ReleaseInterfaces();
}

std::shared_ptr<OpcGroup> OpcGroup::Make(CDevice* device, ConnectionCore& connection, const DeviceSettings& settings,
                                         std::u16string deviceFullName) {
  auto group = std::make_shared<OpcGroup>(device, connection, settings, std::move(deviceFullName));
  group->m_handle = TheLiveObjects().Add(group);
  return group;
}

std::u16string OpcGroup::Name() {
  std::lock_guard lock(m_nameLock);
  return m_name;
}

bool OpcGroup::WatchdogWanted() const {
  // The watchdog measures the time between data changes, which a polled group does not ask for, so
  // it applies in exception mode only.
  return m_watchdogEnabled && !m_watchdogItemId.empty() && m_mode == kModeException;
}

int OpcGroup::AttachTag(const std::u16string& address, std::shared_ptr<OpcItem>& item) {
  std::lock_guard lock(m_lock);
  // The first tag brings the watchdog item with it, and that item counts as one tag. With a
  // watchdog the first call returns 2, without one it returns 1.
  if (m_tagCount == 0 && WatchdogWanted()) {
    auto watchdog = MakeItem(m_watchdogItemId, true);
    watchdog->references = 1;
    m_items[m_watchdogItemId] = watchdog;
    m_itemOps.Push({false, watchdog});
    m_watchdogAddFailed = false;
    ++m_tagCount;
  }
  // A new address creates an empty entry that is filled below; a known address shares its item and
  // only gains a reference. The queue is filled under the map's lock, so operations stand in the
  // order of the map changes.
  std::shared_ptr<OpcItem>& held = m_items[address];
  if (held == nullptr) {
    held = MakeItem(address, false);
    m_itemOps.Push({false, held});
  }
  ++held->references;
  item = held;
  return ++m_tagCount;
}

int OpcGroup::DetachTag(const std::shared_ptr<OpcItem>& item) {
  std::lock_guard lock(m_lock);
  if (item != nullptr) {
    item->references = std::max(0, item->references - 1);
    if (item->references == 0) {
      const auto found = m_items.find(item->itemId);
      // The same address may have been attached again with a new item since; the comparison keeps
      // that newer item in the map.
      if (found != m_items.end() && found->second == item) m_items.erase(found);
      m_itemOps.Push({true, item});
    }
  }
  m_tagCount = std::max(0, m_tagCount - 1);
  // A count of 1 with a watchdog means that only the watchdog is left. It is removed too and the
  // count becomes 0, so the caller sees an empty group: with two tags the count goes 3, 2, then 0.
  if (m_tagCount == 1 && WatchdogWanted()) {
    const auto found = m_items.find(m_watchdogItemId);
    if (found != m_items.end() && found->second->watchdog) {
      std::shared_ptr<OpcItem> watchdog = found->second;
      watchdog->references = std::max(0, watchdog->references - 1);
      m_items.erase(found);
      m_itemOps.Push({true, watchdog});
    }
    m_tagCount = 0;
  }
  return m_tagCount;
}

std::size_t OpcGroup::ItemCount() {
  std::lock_guard lock(m_lock);
  return m_items.size();
}

std::vector<std::shared_ptr<OpcItem>> OpcGroup::ItemsOfMap() {
  std::lock_guard lock(m_lock);
  std::vector<std::shared_ptr<OpcItem>> items;
  items.reserve(m_items.size());
  // The watchdog item first, so that it reaches the server before the tags' items.
  for (const auto& [id, item] : m_items) {
    if (item->watchdog)
      items.insert(items.begin(), item);
    else
      items.push_back(item);
  }
  return items;
}

HRESULT OpcGroup::AddToServer(IOPCServer* server) {
  if (server == nullptr) return E_FAIL;
  const std::u16string name = Name();
  FLOAT deadband = m_deadband;
  DWORD revised = 0;
  OPCHANDLE serverHandle = 0;
  com::ComPtr<IUnknown> unknown;
  // A polled group is created inactive, so it sends no data changes of its own. The group's handle
  // goes along as the client handle that callbacks return.
  const HRESULT result =
      server->AddGroup(name.c_str(), m_mode == kModePoll ? FALSE : TRUE, m_updateRate, m_handle, &m_timeBias, &deadband,
                       m_locale, &serverHandle, &revised, IID_IUnknown, unknown.Receive());
  // A server may report success and still return no interface; that counts as a failure as well.
  if (FAILED(result) || !unknown) return FAILED(result) ? result : E_NOINTERFACE;
  m_added = true;
  m_revisedRate = revised;
  m_serverHandle = serverHandle;
  // State of an earlier group on the server must not carry over: the first poll is due at once,
  // and the watchdog stays unarmed until a data change arrives.
  m_polledOnce = false;
  m_lastPoll = 0;
  m_watchdogArmed = false;
  m_cookie20 = 0;
  m_dataConnection = 0;
  m_writeConnection = 0;
  unknown->QueryInterface(IID_IOPCGroupStateMgt, m_stateMgt.ReceiveVoid());
  // A group added without a name is named by the server, so the name is read back here, together
  // with the current rate and handle. The returned string belongs to the caller and is freed after
  // copying.
  if (m_stateMgt && name.empty()) {
    DWORD rate = 0;
    BOOL active = FALSE;
    LPWSTR serverName = nullptr;
    FLOAT band = 0;
    DWORD locale = 0;
    OPCHANDLE client = 0;
    OPCHANDLE own = 0;
    if (SUCCEEDED(m_stateMgt->GetState(&rate, &active, &serverName, &m_timeBias, &band, &locale, &client, &own))) {
      m_revisedRate = rate;
      if (own != 0) m_serverHandle = own;
    }
    if (serverName != nullptr) {
      std::lock_guard lock(m_nameLock);
      m_name = serverName;
      CoTaskMemFree(serverName);
    }
  }
  // Results are not checked, because a server may lack any of these. A missing interface leaves
  // its pointer null, and the code that uses it tests for that.
  unknown->QueryInterface(IID_IOPCItemMgt, m_itemMgt.ReceiveVoid());
  unknown->QueryInterface(IID_IOPCSyncIO, m_otherInterfaces[0].ReceiveVoid());
  unknown->QueryInterface(IID_IDataObject, m_dataObject.ReceiveVoid());
  unknown->QueryInterface(IID_IOPCAsyncIO, m_async10.ReceiveVoid());
  unknown->QueryInterface(IID_IOPCPublicGroupStateMgt, m_otherInterfaces[1].ReceiveVoid());
  unknown->QueryInterface(IID_IConnectionPointContainer, m_points.ReceiveVoid());
  unknown->QueryInterface(IID_IOPCAsyncIO2, m_async20.ReceiveVoid());
  unknown->QueryInterface(IID_IOPCGroupStateMgt2, m_otherInterfaces[2].ReceiveVoid());
  unknown->QueryInterface(IID_IOPCItemDeadbandMgt, m_otherInterfaces[3].ReceiveVoid());
  unknown->QueryInterface(IID_IOPCItemSamplingMgt, m_otherInterfaces[4].ReceiveVoid());
  unknown->QueryInterface(IID_IOPCSyncIO2, m_otherInterfaces[5].ReceiveVoid());
  unknown->QueryInterface(IID_IOPCAsyncIO3, m_otherInterfaces[6].ReceiveVoid());
  AcquireInterfaces();
  return result;
}

void OpcGroup::AcquireInterfaces() {
  // The OPC DA 2.0 callback is tried first. A nonzero cookie records that it is in place and later
  // selects the 2.0 calls in IssueRead and IssueWrite.
  if (m_points) {
    com::ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(m_points->FindConnectionPoint(IID_IOPCDataCallback, point.Receive())) && point) {
      auto sink = com::ComPtr<IOPCDataCallback>::Share(new DataCallbackSink);
      DWORD cookie = 0;
      if (SUCCEEDED(point->Advise(sink.Get(), &cookie)) && cookie != 0) {
        m_sink20 = sink;
        m_cookie20 = cookie;
      }
    }
  }
  // Without a 2.0 callback, the 1.0 data object is advised twice with one sink: once for data with
  // timestamps, once for write completions. Either may fail alone, which leaves its connection at
  // 0 and only that direction without a callback.
  if (m_cookie20 == 0 && m_dataObject) {
    auto sink = com::ComPtr<IAdviseSink>::Share(new AdviseSink);
    FORMATETC format{static_cast<CLIPFORMAT>(DataTimeFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    DWORD connection = 0;
    if (SUCCEEDED(m_dataObject->DAdvise(&format, 0, sink.Get(), &connection))) m_dataConnection = connection;
    format.cfFormat = static_cast<CLIPFORMAT>(WriteCompleteFormat());
    connection = 0;
    if (SUCCEEDED(m_dataObject->DAdvise(&format, 0, sink.Get(), &connection))) m_writeConnection = connection;
    m_sink10 = sink;
  }
  if (!m_itemMgt) FwLogMessage(strings::kNoItemManagement, m_deviceFullName.c_str());
  if (m_cookie20 == 0 && m_dataConnection == 0) FwLogMessage(strings::kNoCallback, m_deviceFullName.c_str());
}

void OpcGroup::ReleaseInterfaces() {
  // Callbacks are ended while the interfaces they were set up through are still held; only then
  // are the pointers dropped. The cookies are zeroed, so a second call, such as the destructor's
  // after RemoveFromServer, does nothing.
  if (m_dataObject) {
    if (m_dataConnection != 0) m_dataObject->DUnadvise(m_dataConnection);
    if (m_writeConnection != 0) m_dataObject->DUnadvise(m_writeConnection);
  }
  m_dataConnection = 0;
  m_writeConnection = 0;
  m_sink10.Reset();
  if (m_cookie20 != 0 && m_points) {
    com::ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(m_points->FindConnectionPoint(IID_IOPCDataCallback, point.Receive())) && point) {
      point->Unadvise(m_cookie20);
    }
  }
  m_cookie20 = 0;
  m_sink20.Reset();
  m_stateMgt.Reset();
  m_itemMgt.Reset();
  m_dataObject.Reset();
  m_async10.Reset();
  m_points.Reset();
  m_async20.Reset();
  for (auto& other : m_otherInterfaces) other.Reset();
}

void OpcGroup::RemoveFromServer(IOPCServer* server) {
  // The group's interfaces are given up before RemoveGroup, which is called without force and so
  // expects no references to be left.
  ReleaseInterfaces();
  if (m_added && server != nullptr) server->RemoveGroup(m_serverHandle, FALSE);
  m_added = false;
}

// ---- items on the server ----

void OpcGroup::ProcessItemOps() {
  // Without item management the operations stay queued.
  if (!m_itemMgt) return;
  while (auto first = m_itemOps.Pop()) {
    const bool remove = first->remove;
    std::vector<std::shared_ptr<OpcItem>> batch{first->item};
    // Operations of the same kind follow, up to a batch.
    while (batch.size() < kItemBatch) {
      std::optional<ItemOp> next = m_itemOps.Pop();
      if (!next) break;
      // An operation of the other kind goes back to the front, so the order is kept: add, add,
      // remove, add becomes three calls with 2, 1 and 1 items. Order matters when an item is
      // removed and then added again.
      if (next->remove != remove) {
        m_itemOps.PushFront(std::move(*next));
        break;
      }
      batch.push_back(std::move(next->item));
    }
    if (remove) {
      RemoveItems(batch);
    } else {
      AddItems(batch);
    }
  }
}

void OpcGroup::AddItems(const std::vector<std::shared_ptr<OpcItem>>& items) {
  std::vector<OPCITEMDEF> defs(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // No access path and no wanted type are given: VT_EMPTY asks the server for the item's own
    // type. The client handle is what callbacks return to find the item.
    defs[i] = OPCITEMDEF{nullptr, TaskCopy(items[i]->itemId), TRUE, items[i]->handle, 0, nullptr, VT_EMPTY, 0};
  }
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  const HRESULT call = m_itemMgt->AddItems(static_cast<DWORD>(defs.size()), defs.data(), &results, &errors);
  for (OPCITEMDEF& def : defs) CoTaskMemFree(def.szItemID);
  for (std::size_t i = 0; i < items.size(); ++i) {
    OpcItem& item = *items[i];
    // A successful call can still refuse single items, so each item's own error decides. A refused
    // item stays in the map but not added; reads mark it Bad and writes to it fail until a reset
    // queues it again.
    const bool ok = SUCCEEDED(call) && errors != nullptr && results != nullptr && SUCCEEDED(errors[i]);
    if (!ok) {
      if (item.watchdog) m_watchdogAddFailed = true;
      ReportItemError(item.watchdog ? strings::kAddWatchdogFailed : strings::kAddItemFailed, item.itemId, call, errors,
                      i);
      continue;
    }
    const OPCITEMRESULT& result = results[i];
    item.serverHandle = result.hServer;
    item.accessRights = result.dwAccessRights;
    // The type is taken from the server only the first time, so an item added again after a
    // reconnect keeps the type it had.
    if (item.canonicalType == VT_EMPTY) item.canonicalType = result.vtCanonicalDataType;
    if (IsSupportedVarType(result.vtCanonicalDataType)) {
      item.supported = true;
    } else {
      FwLogMessage(strings::kUnsupportedType, item.itemId.c_str(), m_deviceFullName.c_str());
      item.MarkUnsupported();
    }
    // Set last, after the server handle and the type support, since Update drops values of an item
    // that is added but not supported.
    item.added = true;
    if (item.watchdog) FwLogMessage(strings::kWatchdogAdded, item.itemId.c_str(), m_deviceFullName.c_str());
    if (result.pBlob != nullptr) CoTaskMemFree(result.pBlob);
  }
  if (results != nullptr) CoTaskMemFree(results);
  if (errors != nullptr) CoTaskMemFree(errors);
}

void OpcGroup::RemoveItems(const std::vector<std::shared_ptr<OpcItem>>& items) {
  std::vector<OPCHANDLE> handles;
  for (const auto& item : items) {
    // Items the server never accepted have no valid server handle and are left out of the call.
    if (item->added) handles.push_back(item->serverHandle);
  }
  if (!handles.empty() && m_itemMgt) {
    HRESULT* errors = nullptr;
    m_itemMgt->RemoveItems(static_cast<DWORD>(handles.size()), handles.data(), &errors);
    if (errors != nullptr) CoTaskMemFree(errors);
  }
  // The items count as removed whatever the server answered.
  for (const auto& item : items) item->added = false;
}

void OpcGroup::ReportItemError(UINT message, const std::u16string& itemId, HRESULT call, const HRESULT* errors,
                               std::size_t i) {
  std::u16string text;
  const auto withCode = [&](UINT word, HRESULT code) {
    const std::u16string serverText = m_connection.ServerErrorText(code);
    text = OwnText(word) + u": " + Hex(code);
    if (!serverText.empty()) text += u" '" + serverText + u"'";
  };
  // A failed call explains every item at once, so its code comes before the per-item errors. The
  // per-item array is read only when the call itself succeeded.
  if (FAILED(call)) {
    withCode(strings::kFunctionError, call);
  } else if (errors != nullptr) {
    withCode(strings::kItemError, errors[i]);
  } else {
    text = OwnText(strings::kItemError) + u": " + OwnText(strings::kUnknown);
  }
  FwLogMessage(message, itemId.c_str(), m_deviceFullName.c_str(), text.c_str());
}

// ---- reset and failures ----

void OpcGroup::FailPendingRequests() {
  // The batch already sent is the oldest and completes first, then the taken-over writes, then the
  // new ones, so completions keep the order of the writes.
  if (!m_writeBatch.empty()) EndWrite(false);
  for (PendingWrite& write : m_writesToIssue) FailWrite(write);
  m_writesToIssue.clear();
  for (PendingWrite& write : m_incomingWrites.TakeAll()) FailWrite(write);
  // EndWrite may have chosen WriteQueued for writes that were cleared since. Only the write states
  // are reset, so a read in progress goes on.
  if (m_state == RequestState::WriteQueued || m_state == RequestState::WritePending) m_state = RequestState::Idle;
}

void OpcGroup::Reset(IOPCServer* server) {
  FailPendingRequests();
  if (!m_readBatch.empty()) EndRead(false);
  // EndRead would continue with the next batch while the queue has entries; the queue is dropped
  // and the state set to Idle below so that nothing is issued to the old group.
  m_readQueue.clear();
  for (const auto& item : ItemsOfMap()) item->SetQuality(OPC_QUALITY_BAD);
  m_state = RequestState::Idle;
  SetDeviceError(true);
  {
    std::lock_guard lock(m_lock);
    std::deque<ItemOp> old = m_itemOps.TakeAll();
    for (ItemOp& op : old) {
      // Queued removals are kept because their items are no longer in the map. Queued additions
      // are dropped, as every item of the map is added again below.
      if (op.remove) m_itemOps.Push(std::move(op));
    }
  }
  const std::vector<std::shared_ptr<OpcItem>> items = ItemsOfMap();
  // With A and B in the map and a removal of C queued, the queue becomes: remove C, A, B, then add
  // A, B.
  for (const auto& item : items) m_itemOps.Push({true, item});
  for (const auto& item : items) m_itemOps.Push({false, item});
  // The removals at the head go now, while the server is still there; the additions wait.
  std::vector<std::shared_ptr<OpcItem>> removals;
  std::deque<ItemOp> all = m_itemOps.TakeAll();
  std::size_t at = 0;
  while (at < all.size() && all[at].remove) removals.push_back(std::move(all[at++].item));
  for (; at < all.size(); ++at) m_itemOps.Push(std::move(all[at]));
  for (std::size_t from = 0; from < removals.size(); from += kItemBatch) {
    const std::vector<std::shared_ptr<OpcItem>> batch(
        removals.begin() + static_cast<std::ptrdiff_t>(from),
        removals.begin() + static_cast<std::ptrdiff_t>(std::min(removals.size(), from + kItemBatch)));
    if (server != nullptr && m_itemMgt) {
      RemoveItems(batch);
    } else {
      // With no server to call, clearing the flag is enough: the items belong to a group that is
      // given up, and the queued additions set it again.
      for (const auto& item : batch) item->added = false;
    }
  }
  m_watchdogAddFailed = false;
}

bool OpcGroup::IsWatchdogOk() {
  // Before the first data change arms it there is no time to measure from, so the watchdog passes.
  // It also passes when its item could not be added, as silence would then prove nothing.
  if (m_watchdogAddFailed || !m_watchdogEnabled || m_mode == kModePoll || !m_watchdogArmed) return true;
  // The limit uses the rate the server granted, not the one asked for: 1000 ms and 3 periods allow
  // 3000 ms between data changes.
  return TickDelta(m_watchdogTick) <= m_revisedRate.load() * m_watchdogPeriods;
}

void OpcGroup::SetDeviceError(bool error) {
  if (m_device != nullptr) m_device->SetErrorState(error);
}

void OpcGroup::DataChangeSeen() {
  SetDeviceError(false);
  m_watchdogTick = GetTickCount();
  m_watchdogArmed = true;
}

void OpcGroup::PostReadResult(std::unique_ptr<ReadResult> result) {
  SetDeviceError(false);
  // Results are only queued here and are matched by a later Tick, so a callback never changes the
  // request state itself.
  if (!m_closing) m_readResults.Push(std::move(result));
}

void OpcGroup::PostWriteResult(std::unique_ptr<WriteResult> result) {
  SetDeviceError(false);
  if (!m_closing) m_writeResults.Push(std::move(result));
}

bool OpcGroup::PushWrite(CScanTag* record, const std::shared_ptr<OpcItem>& item, const VARIANT& value) {
  // On false the write was not queued and no completion will be posted for it.
  if (m_closing) return false;
  m_incomingWrites.Push(PendingWrite(record, item, value));
  return true;
}

// ---- the request state machine ----

void OpcGroup::Tick() {
  switch (m_state.load()) {
    case RequestState::Idle:
      // No request is outstanding in this state, so results still queued belong to requests that
      // have ended, such as ones that timed out.
      m_readResults.TakeAll();
      m_writeResults.TakeAll();
      // Item changes are made only between requests, so the server handles of an outstanding batch
      // stay valid.
      ProcessItemOps();
      // Writes go before a poll. A poll already started is read to its end first, though, since
      // the read states do not look at new writes.
      if (!m_incomingWrites.Empty()) {
        TakeOverWrites();
        if (m_state == RequestState::WriteQueued) IssueWrite();
      } else if (PollDue()) {
        StartPoll();
        if (m_state == RequestState::ReadQueued) IssueRead();
      }
      break;
    case RequestState::ReadQueued:
      IssueRead();
      break;
    case RequestState::ReadPending:
      WaitForRead();
      break;
    case RequestState::WriteQueued:
      IssueWrite();
      break;
    case RequestState::WritePending:
      WaitForWrite();
      break;
  }
}

void OpcGroup::TakeOverWrites() {
  std::deque<PendingWrite> incoming = m_incomingWrites.TakeAll();
  if (!CanWrite()) {
    for (PendingWrite& write : incoming) FailWrite(write);
    return;
  }
  for (PendingWrite& write : incoming) m_writesToIssue.push_back(std::move(write));
  if (!m_writesToIssue.empty()) m_state = RequestState::WriteQueued;
}

// The first poll is due at once; later ones when the update rate has passed since the last read
// was issued.
bool OpcGroup::PollDue() { return m_mode == kModePoll && (!m_polledOnce || TickDelta(m_lastPoll) >= m_updateRate); }

void OpcGroup::StartPoll() {
  const std::vector<std::shared_ptr<OpcItem>> items = ItemsOfMap();
  if (!HasCallback()) {
    // Without a callback no answer could arrive, so the items turn Bad. It still counts as a poll,
    // so this is repeated at the update rate and not on every Tick.
    for (const auto& item : items) item->SetQuality(OPC_QUALITY_BAD);
    m_polledOnce = true;
    m_lastPoll = GetTickCount();
    return;
  }
  for (const auto& item : items) m_readQueue.push_back(item);
  if (!m_readQueue.empty()) m_state = RequestState::ReadQueued;
}

void OpcGroup::IssueRead() {
  m_readBatch.clear();
  while (m_readBatch.size() < m_readSize && !m_readQueue.empty()) {
    // The queue holds weak references, so an item detached since the poll began is skipped. The
    // batch holds strong ones, which keep its items alive until the read ends.
    std::shared_ptr<OpcItem> item = m_readQueue.front().lock();
    m_readQueue.pop_front();
    if (item == nullptr) continue;
    if (!item->added) {
      item->SetQuality(OPC_QUALITY_BAD);
      continue;
    }
    m_readBatch.push_back(std::move(item));
  }
  // The loop stops short of a full batch only when the queue is empty, so an empty batch means the
  // poll is finished.
  if (m_readBatch.empty()) {
    m_state = RequestState::Idle;
    return;
  }
  std::vector<OPCHANDLE> handles;
  for (const auto& item : m_readBatch) handles.push_back(item->serverHandle);
  const bool issued = m_cookie20 != 0 ? Read20(handles) : m_dataConnection != 0 && Read10(handles);
  m_lastPoll = GetTickCount();
  m_polledOnce = true;
  if (issued) {
    m_readStart = GetTickCount();
    m_state = RequestState::ReadPending;
    return;
  }
  EndRead(false);
}

bool OpcGroup::Read20(std::vector<OPCHANDLE>& handles) {
  if (!m_async20) return false;
  DWORD transaction = GetTickCount();
  // Zero stands for no outstanding read, so it cannot be used as an ID.
  if (transaction == 0) transaction = 1;
  m_readTransaction = transaction;
  // The completion may come inside the call: the batch is pending before it.
  for (const auto& item : m_readBatch) item->readPending = true;
  DWORD cancel = 0;
  HRESULT* errors = nullptr;
  const HRESULT call =
      m_async20->Read(static_cast<DWORD>(handles.size()), handles.data(), transaction, &cancel, &errors);
  // Items refused at once turn Bad and are no longer pending. The others stay pending until the
  // result, and EndRead turns those without a value Bad.
  for (std::size_t i = 0; i < m_readBatch.size(); ++i) {
    if (FAILED(call) || (errors != nullptr && FAILED(errors[i]))) {
      m_readBatch[i]->readPending = false;
      m_readBatch[i]->SetQuality(OPC_QUALITY_BAD);
    }
  }
  if (errors != nullptr) CoTaskMemFree(errors);
  return SUCCEEDED(call);
}

bool OpcGroup::Read10(std::vector<OPCHANDLE>& handles) {
  if (!m_async10) return false;
  DWORD transaction = 0;
  HRESULT* errors = nullptr;
  for (const auto& item : m_readBatch) item->readPending = true;
  const HRESULT call = m_async10->Read(m_dataConnection, OPC_DS_DEVICE, static_cast<DWORD>(handles.size()),
                                       handles.data(), &transaction, &errors);
  bool ok = SUCCEEDED(call);
  if (errors != nullptr) {
    // The batch succeeds or fails as a whole here: one refused item makes the caller end the read
    // as failed, and its items turn Bad.
    for (std::size_t i = 0; i < handles.size(); ++i) ok = ok && SUCCEEDED(errors[i]);
    CoTaskMemFree(errors);
  }
  // In OPC DA 1.0 the server chooses the ID, so it is known only after the call. A completion that
  // came earlier is already queued and is compared with it in WaitForRead.
  m_readTransaction = ok ? transaction : 0;
  return ok;
}

void OpcGroup::WaitForRead() {
  LiveObjects& live = TheLiveObjects();
  while (auto result = m_readResults.Pop()) {
    // A late answer to an earlier read is dropped, and the next queued result is tried.
    if ((*result)->transactionId != m_readTransaction) continue;
    for (ReadEntry& entry : (*result)->entries) {
      if (!entry.present) continue;
      if (auto item = live.Find<OpcItem>(entry.clientHandle)) {
        item->Update(entry.value, entry.quality, entry.timestamp);
        item->readPending = false;
      }
    }
    EndRead(true);
    return;
  }
  if (TickDelta(m_readStart) > m_readTimeout) {
    EndRead(false);
    // Logged only if the device is not yet in error, so a server that stays silent gives one
    // message and not one per poll. The results are looked at before the time, so an answer
    // already queued still counts.
    if (m_device != nullptr && !m_device->GetErrorState()) {
      FwLogMessage(strings::kReadTimeout, m_deviceFullName.c_str());
      SetDeviceError(true);
    }
  }
}

void OpcGroup::EndRead(bool succeeded) {
  m_readTransaction = 0;
  for (const auto& item : m_readBatch) {
    // After a success only the items that got no value turn Bad; after a failure the whole batch
    // does.
    if (item->readPending || !succeeded) item->SetQuality(OPC_QUALITY_BAD);
    item->readPending = false;
  }
  m_readBatch.clear();
  // A poll larger than the read size continues with its next batch: 1000 items at a size of 512
  // are read as 512 and 488.
  m_state = m_readQueue.empty() ? RequestState::Idle : RequestState::ReadQueued;
}

void OpcGroup::FailWrite(PendingWrite& write) {
  if (write.item != nullptr) write.item->writePending = false;
  m_connection.PostWriteCompletion(write.record, false);
}

void OpcGroup::IssueWrite() {
  m_writeBatch.clear();
  while (m_writeBatch.size() < m_writeSize && !m_writesToIssue.empty()) {
    PendingWrite write = std::move(m_writesToIssue.front());
    m_writesToIssue.pop_front();
    // A write to an item the server does not hold is completed as failed and takes no place in the
    // batch.
    if (write.item == nullptr || !write.item->added) {
      FailWrite(write);
      continue;
    }
    m_writeBatch.push_back(std::move(write));
  }
  if (m_writeBatch.empty()) {
    m_state = RequestState::Idle;
    return;
  }
  const bool issued = m_cookie20 != 0 ? Write20() : m_writeConnection != 0 && Write10();
  if (issued) {
    m_writeStart = GetTickCount();
    m_state = RequestState::WritePending;
    return;
  }
  EndWrite(false);
}

bool OpcGroup::Write20() {
  if (!m_async20) return false;
  DWORD transaction = GetTickCount();
  if (transaction == 0) transaction = 1;
  m_writeTransaction = transaction;
  std::vector<OPCHANDLE> handles;
  std::vector<VARIANT> values;
  for (PendingWrite& write : m_writeBatch) {
    handles.push_back(write.item->serverHandle);
    // This copies only the structure: strings still belong to the batch, so these copies must not
    // be cleared.
    values.push_back(write.value);
    write.item->writePending = true;
  }
  DWORD cancel = 0;
  HRESULT* errors = nullptr;
  const HRESULT call = m_async20->Write(static_cast<DWORD>(handles.size()), handles.data(), values.data(), transaction,
                                        &cancel, &errors);
  for (std::size_t i = 0; i < m_writeBatch.size(); ++i) {
    if (FAILED(call) || (errors != nullptr && FAILED(errors[i]))) {
      m_writeBatch[i].item->writePending = false;
      if (SUCCEEDED(call)) ReportItemError(strings::kWrite20Failed, m_writeBatch[i].item->itemId, call, errors, i);
    } else {
      // Only accepted writes await a callback entry. A refused one is never confirmed, so EndWrite
      // reports it as failed even when the rest succeed.
      m_writeBatch[i].awaiting = true;
    }
  }
  if (FAILED(call)) {
    for (PendingWrite& write : m_writeBatch) {
      ReportItemError(strings::kWrite20Failed, write.item->itemId, call, nullptr, 0);
    }
  }
  if (errors != nullptr) CoTaskMemFree(errors);
  return SUCCEEDED(call);
}

bool OpcGroup::Write10() {
  if (!m_async10) return false;
  std::vector<OPCHANDLE> handles;
  std::vector<VARIANT> values;
  for (PendingWrite& write : m_writeBatch) {
    handles.push_back(write.item->serverHandle);
    values.push_back(write.value);
  }
  DWORD transaction = 0;
  HRESULT* errors = nullptr;
  const HRESULT call = m_async10->Write(m_writeConnection, static_cast<DWORD>(handles.size()), handles.data(),
                                        values.data(), &transaction, &errors);
  bool ok = SUCCEEDED(call);
  if (errors != nullptr) {
    for (std::size_t i = 0; i < handles.size(); ++i) ok = ok && SUCCEEDED(errors[i]);
  }
  // One refused item fails the whole batch, and every write in it is reported. Pending flags are
  // set only once all items were accepted.
  if (!ok) {
    for (std::size_t i = 0; i < m_writeBatch.size(); ++i) {
      ReportItemError(strings::kWrite10Failed, m_writeBatch[i].item->itemId, call, errors, i);
    }
  } else {
    for (PendingWrite& write : m_writeBatch) {
      write.item->writePending = true;
      write.awaiting = true;
    }
    m_writeTransaction = transaction;
  }
  if (errors != nullptr) CoTaskMemFree(errors);
  return ok;
}

void OpcGroup::WaitForWrite() {
  while (auto result = m_writeResults.Pop()) {
    if ((*result)->transactionId != m_writeTransaction) continue;
    const UINT message = (*result)->source == 1 ? strings::kWrite10CallbackError : strings::kWrite20CallbackError;
    for (const WriteEntry& entry : (*result)->entries) {
      if (!entry.present) continue;
      // Each entry completes the first write of its item still awaiting one.
      for (PendingWrite& write : m_writeBatch) {
        // With two writes to one item in the batch, the first entry settles the first write and
        // the second entry the other, so each gets its own outcome.
        if (write.item->handle != entry.clientHandle || !write.awaiting) continue;
        write.awaiting = false;
        write.item->writePending = false;
        if (FAILED(entry.error)) {
          FwLogMessage(message, write.item->itemId.c_str(), m_deviceFullName.c_str(),
                       static_cast<unsigned>(entry.error));
        } else {
          write.confirmed = true;
        }
        break;
      }
    }
    // Writes the result did not mention stay unconfirmed and complete as failed.
    EndWrite(true);
    return;
  }
  if (TickDelta(m_writeStart) > m_writeTimeout) {
    FwLogMessage(strings::kWriteTimeout, m_deviceFullName.c_str());
    EndWrite(false);
    SetDeviceError(true);
  }
}

void OpcGroup::EndWrite(bool succeeded) {
  m_writeTransaction = 0;
  // The batch is taken out first, so the member is already empty when a next request is chosen
  // below.
  std::vector<PendingWrite> batch = std::move(m_writeBatch);
  m_writeBatch.clear();
  for (PendingWrite& write : batch) {
    m_connection.PostWriteCompletion(write.record, succeeded && write.confirmed);
    if (write.item != nullptr) write.item->writePending = false;
  }
  if (!m_writesToIssue.empty()) {
    // Remaining writes go first. After the last one a due poll starts right here, before Idle
    // looks at new writes, so a steady stream of writes cannot hold off polling.
    m_state = RequestState::WriteQueued;
  } else if (PollDue()) {
    // StartPoll changes the state only when there are items to read, so Idle is set before it.
    m_state = RequestState::Idle;
    StartPoll();
  } else {
    m_state = RequestState::Idle;
  }
}

}  // namespace nx::opclink
