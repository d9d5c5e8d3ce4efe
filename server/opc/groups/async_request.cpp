#include "server/opc/groups/async_request.h"

#include "platform/opc/da10_stream.h"
#include "platform/opc/opc_errors.h"
#include "platform/win/time.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/server_module.h"

namespace nx::opc {

void CAsyncRequest::Reset() {
  std::lock_guard lock(m_lock);
  m_entries.clear();
  m_live = 0;
  m_started = false;
  m_cancelled = false;
  m_complete = false;
}

void CAsyncRequest::AddItem(OPCHANDLE serverHandle, OPCHANDLE clientHandle, DWORD maxAge) {
  std::lock_guard lock(m_lock);
  m_entries.push_back(Entry{serverHandle, clientHandle, maxAge, true, E_FAIL});
  ++m_live;
}

bool CAsyncRequest::Cancel() {
  std::lock_guard lock(m_lock);
  if (m_complete) return false;
  DropPendingEntries();
  return true;
}

void CAsyncRequest::DropPendingEntries() {
  for (Entry& entry : m_entries) entry.live = false;
  m_live = 0;
  m_cancelled = true;
}

bool CAsyncRequest::IsComplete() const {
  std::lock_guard lock(m_lock);
  return m_complete;
}

std::size_t CAsyncRequest::ItemCount() const {
  std::lock_guard lock(m_lock);
  return m_entries.size();
}

RequestKind CAsyncReadRequest::Kind() const {
  std::lock_guard lock(m_lock);
  return m_parameters.target.kind;
}

void CAsyncReadRequest::Reset() {
  CAsyncRequest::Reset();
  std::lock_guard lock(m_lock);
  m_parameters = ReadParameters{};
  GetSystemTimeAsFileTime(&m_created);
  m_reservedSize = m_streamSize = m_cursor = 0;
  m_results.Clear();
}

void CAsyncReadRequest::SetParameters(ReadParameters parameters) {
  std::lock_guard lock(m_lock);
  m_parameters = std::move(parameters);
}

void CAsyncReadRequest::Start(std::size_t reservedSize, std::chrono::steady_clock::time_point deadline) {
  std::lock_guard lock(m_lock);
  m_reservedSize = reservedSize;
  m_streamSize = 0;
  m_deadline = deadline;
  m_started = true;
}

bool CAsyncReadRequest::Process(const AsyncItemSource& items, ReadCompletion& completion) {
  const auto itemLock = items.LockItems();
  std::vector<COpcItem*> activated;
  const bool complete = CollectReady(items, completion, activated);
  // Taken back without the request's lock: the tag database takes its tags' locks, under which
  // devices report write outcomes into requests.
  for (COpcItem* item : activated) GetServerServices()->ActivateItem(item, false);
  return complete;
}

bool CAsyncReadRequest::CollectReady(const AsyncItemSource& items, ReadCompletion& completion,
                                     std::vector<COpcItem*>& activated) {
  std::lock_guard lock(m_lock);
  if (!m_started || m_complete) return false;
  // Items that never become ready fail together once the request has waited its time.
  const bool timedOut = std::chrono::steady_clock::now() >= m_deadline;
  bool abandoned = false;
  while (!m_cancelled && m_cursor < m_entries.size()) {
    Entry& entry = m_entries[m_cursor];
    if (entry.live) {
      const Step step = Collect(items, entry, timedOut, activated);
      if (step == Step::kNotReady) break;
      if (step == Step::kAbandon) {
        abandoned = true;
        break;
      }
      entry.live = false;
      --m_live;
      if (m_parameters.target.kind == RequestKind::kDa10) {
        m_streamSize += ValueImageSize(m_results.Entries().back().value);
        // A value that grew past what the call reserved ends the request without a stream.
        if (m_streamSize > m_reservedSize) {
          abandoned = true;
          break;
        }
      }
    }
    ++m_cursor;
  }
  if (!abandoned && !m_cancelled && m_cursor < m_entries.size()) return false;
  if (abandoned) DropPendingEntries();
  m_complete = true;
  completion.parameters = std::move(m_parameters);  // the request keeps no client sink
  completion.requestId = Id();
  completion.cancelled = m_cancelled && !abandoned;
  completion.abandoned = abandoned;
  completion.results = std::move(m_results);
  return true;
}

CAsyncReadRequest::Step CAsyncReadRequest::Collect(const AsyncItemSource& items, Entry& entry, bool timedOut,
                                                   std::vector<COpcItem*>& activated) {
  COpcItem* item = items.FindItem(entry.serverHandle);
  const bool cache = m_parameters.source == OPC_DS_CACHE;
  const bool da10 = m_parameters.target.kind == RequestKind::kDa10;
  if (item != nullptr && !timedOut) {
    if (item->GetQuality() == kQualityNotConnected) return Step::kNotReady;
    if (!cache) {
      const DWORD maxAge = m_parameters.target.kind == RequestKind::kDa30 ? entry.maxAge : 0;
      if (!item->IsFresh(m_created, maxAge)) return Step::kNotReady;
    }
  }
  const bool outOfService = item != nullptr && (!item->IsActive() || !items.IsActive());
  // A DA 1.0 cache refresh of an item or group that went inactive is given up as a whole.
  if (da10 && cache && m_parameters.refresh && outOfService) return Step::kAbandon;
  ChangeEntry& result = m_results.Add();
  result.clientHandle = entry.clientHandle;
  result.serverHandle = entry.serverHandle;
  if (item == nullptr) {  // removed while the request waited
    result.quality = kQualityBad;
    result.error = OPC_E_INVALIDHANDLE;
    return Step::kCollected;
  }
  if (item->TakeDeviceReadActivation()) activated.push_back(item);
  if (timedOut && !(cache || item->IsFresh(m_created, 0))) {
    item->InvalidateBad();
    result.quality = kQualityBad;
    result.error = E_FAIL;
    return Step::kCollected;
  }
  const bool filtered = cache && !m_parameters.ignoreDeadband;
  result.error = item->GetValue(result.value, filtered, &result.updateTime, nullptr);
  result.quality = FAILED(result.error) ? kQualityBad : item->GetQuality();
  if (da10 && cache && outOfService) result.quality = kQualityOutOfService;
  return Step::kCollected;
}

RequestKind CAsyncWriteRequest::Kind() const {
  std::lock_guard lock(m_lock);
  return m_target.kind;
}

void CAsyncWriteRequest::Reset() {
  CAsyncRequest::Reset();
  std::lock_guard lock(m_lock);
  m_target = CompletionTarget{};
  m_arrivals.clear();
}

void CAsyncWriteRequest::SetParameters(CompletionTarget target) {
  std::lock_guard lock(m_lock);
  m_target = std::move(target);
}

void CAsyncWriteRequest::OnItemWriteComplete(OPCHANDLE serverHandle, bool success, const HRESULT* error) {
  std::lock_guard lock(m_lock);
  if (m_complete || m_cancelled) return;
  for (Entry& entry : m_entries) {
    if (!entry.live || entry.serverHandle != serverHandle) continue;
    entry.live = false;
    --m_live;
    entry.outcome = error != nullptr ? *error : (success ? S_OK : E_FAIL);
    m_arrivals.push_back(WriteOutcome{entry.clientHandle, entry.outcome});
    if (m_target.kind == RequestKind::kSync && m_live == 0) m_complete = true;
    return;
  }
}

void CAsyncWriteRequest::Start() {
  std::lock_guard lock(m_lock);
  m_started = true;
}

bool CAsyncWriteRequest::HasAllOutcomes() const {
  std::lock_guard lock(m_lock);
  return m_live == 0;
}

HRESULT CAsyncWriteRequest::OutcomeOf(std::size_t index) const {
  std::lock_guard lock(m_lock);
  return index < m_entries.size() && !m_entries[index].live ? m_entries[index].outcome : E_FAIL;
}

bool CAsyncWriteRequest::Deliver(WriteCompletion& completion) {
  std::lock_guard lock(m_lock);
  if (m_complete || !m_started || (m_live != 0 && !m_cancelled)) return false;
  m_complete = true;
  completion.target = std::move(m_target);
  completion.requestId = Id();
  completion.cancelled = m_cancelled;
  completion.outcomes = std::move(m_arrivals);
  m_arrivals.clear();
  return true;
}

}  // namespace nx::opc
