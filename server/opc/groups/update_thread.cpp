// The group's update thread: wakes at the update rate, reads the changed items under the item
// lock, and sends them without any lock held to the client's IOPCDataCallback and OPC DA 1.0
// advise sinks; sends first values at once and keep-alive callbacks when nothing changed.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/com/file_time_now.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/groups/data_stream.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"

namespace nx::opc {
namespace {

// The items of a list are read in runs of this many, with a pause after each run, so that a
// very large group does not keep a processor to itself.
constexpr std::size_t kItemsPerRun = 4096;
constexpr DWORD kPauseMilliseconds = 10;
// How many items ahead of the one it reads a periodic pass has the next ones fetched.
constexpr std::size_t kPrefetchDistance = 8;

bool IsGood(WORD quality) { return (quality & kQualityGood) == kQualityGood; }

template <typename T>
struct TaskMemory {
  explicit TaskMemory(std::size_t count) : data(static_cast<T*>(CoTaskMemAlloc(sizeof(T) * count))) {}
  ~TaskMemory() { CoTaskMemFree(data); }
  TaskMemory(const TaskMemory&) = delete;
  TaskMemory& operator=(const TaskMemory&) = delete;
  T* data;
};

}  // namespace

void COpcGroup::UpdateLoop() {
  bool periodic = true;
  bool initial = false;
  bool exit = false;
  DWORD keepAliveElapsed = 0;
  ChangeSet changes;
  for (;;) {
    // The pass holds no reference of its own, so that the group's reference count is its
    // clients' and the server's only; a group being destroyed skips its last pass, and one
    // that a client lets go during a callback of the pass is destroyed when the pass ends.
    if (m_active && !m_destroying) {
      const UpdatePassScope pass(*this);
      {
        std::lock_guard items(m_itemLock);
        if (periodic) {
          CollectPeriodic(changes);
        } else if (initial) {
          CollectInitial(changes);
        }
      }
      if (!changes.Empty()) {
        Deliver(changes);
        changes.Clear();
        keepAliveElapsed = 0;
        WithServer([](COpcServer& server) { server.SetLastUpdateTime(); });
      } else if (const DWORD keepAlive = m_keepAlive; keepAlive > 0) {
        keepAliveElapsed += m_revisedRate;
        if (keepAliveElapsed >= keepAlive) {
          SendKeepAlive();
          keepAliveElapsed = 0;
        }
      } else {
        keepAliveElapsed = 0;
      }
    }
    if (m_releasedInPass) {
      delete this;
      return;
    }
    periodic = initial = false;
    if (exit) return;
    switch (m_signals.Wait(m_revisedRate)) {
      case Wake::kExit:
        exit = periodic = true;
        break;
      case Wake::kTimeout:
      case Wake::kRateChanged:
        periodic = true;
        break;
      case Wake::kDataChanged:
        initial = true;
        break;
    }
  }
}

void COpcGroup::CollectPeriodic(ChangeSet& changes) {
  // Both requests are taken, whichever is set.
  const bool afterDataAdvise = m_sendAllAfterDataAdvise.exchange(false);
  const bool afterCallbackAdvise = m_sendAllAfterCallbackAdvise.exchange(false);
  const bool sendAll = afterDataAdvise || afterCallbackAdvise;
  const COpcItem::ConversionRules rules = COpcItem::GroupConversionRules(this);
  const std::vector<COpcItem*>& items = PassItems();
  const std::size_t count = items.size();
  for (std::size_t n = 0; n < std::min(kPrefetchDistance, count); ++n) items[n]->PrefetchForPass();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kPrefetchDistance < count) items[i + kPrefetchDistance]->PrefetchForPass();
    COpcItem* item = items[i];
    Collect(*item, item->TakeForPass(sendAll, rules, changes.Add()), changes, SampleBuffer::kMaxSamples);
    if ((i + 1) % kItemsPerRun == 0) std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMilliseconds));
  }
}

const std::vector<COpcItem*>& COpcGroup::PassItems() {
  if (m_passItemsStale) {
    m_passItems.assign(m_items.begin(), m_items.end());
    m_passItemsStale = false;
  }
  return m_passItems;
}

void COpcGroup::CollectInitial(ChangeSet& changes) {
  if (GetOpcComplianceSettings().Get(ComplianceOption::kInitialUpdatesInOneCallback)) {
    for (const COpcItem* item : m_items) {
      if (item->IsActive() && item->GetQuality() == kQualityNotConnected) return;
    }
  }
  const COpcItem::ConversionRules rules = COpcItem::GroupConversionRules(this);
  for (COpcItem* item : m_items) {
    if (item->IsActive()) Collect(*item, item->TakeInitialForPass(rules, changes.Add()), changes, 1);
  }
}

void COpcGroup::Collect(COpcItem& item, COpcItem::PassRead read, ChangeSet& changes, std::size_t samples) {
  switch (read) {
    case COpcItem::PassRead::kNothing:
      changes.RemoveLast();
      break;
    case COpcItem::PassRead::kSamples:
      changes.RemoveLast();
      Read(item, changes, samples);
      break;
    case COpcItem::PassRead::kCurrent:
      break;
  }
}

void COpcGroup::Read(COpcItem& item, ChangeSet& changes, std::size_t samples) {
  const auto add = [&]() -> ChangeEntry& {
    ChangeEntry& entry = changes.Add();
    entry.clientHandle = item.GetClientHandle();
    entry.serverHandle = item.ServerHandle();
    return entry;
  };
  const auto addCurrent = [&](EntryFor target) {
    ChangeEntry& entry = add();
    const bool produced = SUCCEEDED(item.GetValue(entry.value, true, &entry.updateTime, &entry.changeTime));
    entry.quality = produced ? item.GetQuality() : kQualityBad;
    entry.target = target;
  };
  // A buffered item sends the data callback its queued samples, oldest first, instead of its
  // current value; the OPC DA 1.0 streams get the current value only.
  if (const std::size_t queued = std::min(samples, item.QueuedSampleCount()); queued > 0) {
    // Samples lost to the full buffer are told on the first good entry that follows them.
    bool lost = item.TakeSampleOverflow();
    for (std::size_t n = 0; n < queued; ++n) {
      ChangeEntry& entry = add();
      if (FAILED(item.PopSample(entry.value, entry.quality, entry.updateTime))) entry.quality = kQualityBad;
      entry.changeTime = entry.updateTime;
      entry.target = EntryFor::kDataCallback;
      if (lost && IsGood(entry.quality)) {
        entry.error = OPC_S_DATAQUEUEOVERFLOW;
        lost = false;
      }
    }
    addCurrent(EntryFor::kStreams);
    return;
  }
  addCurrent(EntryFor::kEveryone);
}

void COpcGroup::Deliver(ChangeSet& changes) {
  // Read once for the pass: without stream sinks nobody reads the entries after the data
  // callback, which then takes their values over instead of copying them. A sink advised
  // meanwhile asks for every item in the next periodic pass.
  const bool streams = HasStreamSinks();
  if (const auto callback = m_callback.Get<IOPCDataCallback>(); callback && m_asyncEnable)
    SendDataCallback(*callback.Get(), changes, !streams);
  if (streams) SendStreams(changes);
}

bool COpcGroup::HasStreamSinks() const {
  std::lock_guard lock(m_stateLock);
  return m_sinks[0] || m_sinks[1];
}

void COpcGroup::SendDataCallback(IOPCDataCallback& callback, ChangeSet& changes, bool takeValues) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(63, u"IOPCDataCallback::OnDataChange ()", m_clientId, this);
  // Sized for every entry: only the streams' own (the current values of buffered items sent
  // their samples) are left out, so the arrays are filled in one walk over the entries.
  const std::size_t capacity = changes.Size();
  TaskMemory<OPCHANDLE> handles(capacity);
  TaskMemory<VARIANT> values(capacity);
  TaskMemory<WORD> qualities(capacity);
  TaskMemory<FILETIME> times(capacity);
  TaskMemory<HRESULT> errors(capacity);
  if (handles.data == nullptr || values.data == nullptr || qualities.data == nullptr || times.data == nullptr ||
      errors.data == nullptr) {
    trace.Line(u"Memory allocation failure.  Aborting client update.");
    return;
  }
  const bool latestTime = GetOpcDaSettings().latestCacheTimestamp;
  HRESULT master = S_OK;
  std::size_t count = 0;
  for (ChangeEntry& entry : changes.Entries()) {
    if (entry.target == EntryFor::kStreams) continue;
    handles.data[count] = entry.clientHandle;
    if (takeValues) {
      values.data[count] = entry.value;
      VariantInit(&entry.value);
    } else {
      VariantInit(&values.data[count]);
      VariantCopy(&values.data[count], &entry.value);
    }
    qualities.data[count] = entry.quality;
    times.data[count] = latestTime ? entry.updateTime : entry.changeTime;
    errors.data[count] = IsGood(entry.quality) ? entry.error : E_FAIL;
    if (errors.data[count] != S_OK) master = S_FALSE;
    ++count;
  }
  trace.Line(u"GroupName = %s", GetName().c_str());
  trace.Line(u"Initializing call for %d item updates.", static_cast<DWORD>(count));
  if (trace.IsOpen()) {
    DWORD index = 0;
    for (const ChangeEntry& entry : changes.Entries()) {
      if (entry.target == EntryFor::kStreams) continue;
      trace.Line(u"[in] ItemID [%d] = %s", index, ItemIdText(entry.serverHandle).c_str());
      trace.Line(u"[in] ClientItemHandle [%d] = 0x%08X", index, handles.data[index]);
      trace.Line(u"[in] Value [%d] = %s", index, ValueText(values.data[index]).c_str());
      TraceTime(trace, u"[in]", index, times.data[index]);
      trace.Line(u"[in] Quality [%d] = 0x%04X", index, qualities.data[index]);
      trace.Line(u"[in] Error [%d] = 0x%08X", index, errors.data[index]);
      ++index;
    }
  }
  const OPCHANDLE group = m_clientGroup;
  trace.Line(u"[in] ClientHandle = 0x%08X", group);
  trace.Line(u"[in] TransactionID = 0x%08X", 0);
  trace.Line(u"[in] MasterQualityResult = 0x%08X", master);
  trace.Line(u"[in] MasterErrorResult = 0x%08X", master);
  trace.Line(u"Sending client OnDataChange notification.");
  const HRESULT result = callback.OnDataChange(0, group, master, master, static_cast<DWORD>(count), handles.data,
                                               values.data, qualities.data, times.data, errors.data);
  TraceCallResult(trace, result);
  for (std::size_t i = 0; i < count; ++i) VariantClear(&values.data[i]);
}

void COpcGroup::SendKeepAlive() {
  // Like every data change, keep-alive callbacks wait while the client has disabled them.
  const auto callback = m_callback.Get<IOPCDataCallback>();
  if (!callback || !m_asyncEnable) return;
  COpcTrace trace(*GetServerServices());
  trace.Begin(63, u"IOPCDataCallback::OnDataChange (KeepAlive)", m_clientId, this);
  const OPCHANDLE group = m_clientGroup;
  trace.Line(u"GroupName = %s", GetName().c_str());
  trace.Line(u"[in] TransactionID = 0x%08X", 0);
  trace.Line(u"[in] ClientHandle = 0x%08X", group);
  trace.Line(u"[in] MasterQualityResult = 0x%08X", S_OK);
  trace.Line(u"[in] MasterErrorResult = 0x%08X", S_OK);
  trace.Line(u"[in] ItemCount = %d", 0);
  trace.Line(u"Sending client OnDataChange (KeepAlive) notification.");
  OPCHANDLE handle = 0;
  VARIANT value;
  VariantInit(&value);
  WORD quality = kQualityGood;
  FILETIME now{};
  CoFileTimeNow(&now);
  HRESULT error = S_OK;
  TraceCallResult(trace, callback->OnDataChange(0, group, S_OK, S_OK, 0, &handle, &value, &quality, &now, &error));
}

void COpcGroup::SendStreams(const ChangeSet& all) {
  // Without buffered samples every entry is the streams' too.
  ChangeSet own;
  const bool sampled = std::any_of(all.Entries().begin(), all.Entries().end(),
                                   [](const ChangeEntry& entry) { return entry.target != EntryFor::kEveryone; });
  if (sampled) {
    for (const ChangeEntry& entry : all.Entries()) {
      if (entry.target != EntryFor::kDataCallback) own.AddCopy(entry);
    }
  }
  const ChangeSet& changes = sampled ? own : all;
  static constexpr struct {
    std::size_t slot;
    bool withTime;
    const char16_t* title;
  } kStreams[] = {{0, false, u"IAdviseSink::OnDataChange (no timestamp)"},
                  {1, true, u"IAdviseSink::OnDataChange (with timestamp)"}};
  for (const auto& stream : kStreams) {
    com::ComPtr<IAdviseSink> sink;
    {
      std::lock_guard lock(m_stateLock);
      sink = m_sinks[stream.slot];
    }
    if (!sink) continue;
    const OPCHANDLE group = m_clientGroup;
    HGLOBAL memory = BuildDataStream(changes, group, 0, stream.withTime);
    if (memory == nullptr) continue;
    COpcTrace trace(*GetServerServices());
    trace.Begin(67, stream.title, m_clientId, this);
    trace.Line(u"GroupName = %s", GetName().c_str());
    trace.Line(u"Initializing call for %d item updates.", static_cast<DWORD>(changes.Size()));
    if (trace.IsOpen()) {
      DWORD index = 0;
      for (const ChangeEntry& entry : changes.Entries()) {
        trace.Line(u"[in] ItemID [%d] = %s", index, ItemIdText(entry.serverHandle).c_str());
        trace.Line(u"[in] ClientItemHandle [%d] = 0x%08X", index, entry.clientHandle);
        trace.Line(u"[in] Value [%d] = %s", index, ValueText(entry.value).c_str());
        if (stream.withTime) TraceTime(trace, u"[in]", index, entry.updateTime);
        trace.Line(u"[in] Quality [%d] = 0x%04X", index, entry.quality);
        ++index;
      }
    }
    trace.Line(u"[in] StreamSize = %d", static_cast<DWORD>(GlobalSize(memory)));
    trace.Line(u"[in] ClientHandle = 0x%08X", group);
    trace.Line(u"[in] TransactionID = 0x%08X", 0);
    trace.Line(u"[in] Status = 0x%08X", S_OK);
    if (m_active) {
      trace.Line(u"Sending client OnDataChange notification.");
      FORMATETC format{static_cast<CLIPFORMAT>(m_formats[stream.slot]), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM medium{};
      medium.tymed = TYMED_HGLOBAL;
      medium.hGlobal = memory;
      medium.pUnkForRelease = nullptr;
      sink->OnDataChange(&format, &medium);
      trace.Line(u"Call returned.");
    } else {
      trace.Line(u"Callback aborted.  Group is now inactive.");
    }
    GlobalFree(memory);
  }
}

std::u16string COpcGroup::ItemIdText(OPCHANDLE serverHandle) const {
  std::lock_guard items(m_itemLock);
  const COpcItem* item = FindItem(serverHandle);
  return item != nullptr ? item->GetItemId() : std::u16string();
}

}  // namespace nx::opc
