// Selecting a channel's next request (FwGetNextRequest): maintenance, queued writes, due
// reads, then the hand-out, where simulated devices complete at once and a missing port
// fails the request without traffic.
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/requests/request_queues.h"
#include "drivers/vallib_3/scan/pending_removal.h"
#include "drivers/vallib_3/scan/scan_tag_table.h"
#include "drivers/vallib_3/services.h"

namespace {

// Leaves the re-entry counter when the selection ends, however it ends.
class ReentryGuard {
 public:
  // fetch_add gives the count before the increment, so only the caller that raises it from 0 is
  // first. A refused caller has raised it too, and its own destructor takes that step back.
  explicit ReentryGuard(std::atomic<int>& inside) : m_inside(inside), m_first(m_inside.fetch_add(1) == 0) {}
  ~ReentryGuard() { m_inside.fetch_sub(1); }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;
  bool IsFirst() const { return m_first; }

 private:
  std::atomic<int>& m_inside;
  bool m_first;
};

// Fails a write that is taken out of the queue without being handed out: every handle it
// carries hears of the failure (a merging record's merged handles, whose value is dropped).
void FailQueuedWrite(CScanTag* record, const WriteQueueEntry& entry, bool logFailure) {
  if (!record->flags.mergeWrites) {
    FwCompleteWrite(record, false, logFailure, entry.handle, false);
    return;
  }
  // The handles move to a local list before the first completion, so the loop does not depend on a
  // record member while FwCompleteWrite runs callbacks on the same record.
  std::vector<DWORD> handles = std::move(record->mergedHandles);
  record->mergedHandles.clear();
  record->mergedValue.Clear();
  for (DWORD handle : handles) {
    FwCompleteWrite(record, false, logFailure, handle, false);
    logFailure = false;  // one message for the merged write
  }
}

// Whether the value can be written to the record as it is (after an array's element
// conversion).
bool FitsRecord(CScanTag* record, CVariantValue& value) {
  // A scalar record is checked only for not getting an array; its value type is not compared here.
  // An array record needs an array of its own element type and of exactly its size, so with a
  // dataSize of 20 a value of 16 bytes is refused, not padded.
  const bool arrayValue = (value.vt & VT_ARRAY) != 0;
  if (!record->flags.isArray) return !arrayValue;
  if (!arrayValue) return false;
  const VARTYPE wanted = DataTypeToVarType(record->dataType);
  if (value.vt != wanted) {
    try {
      // The conversion takes the element type, hence VT_ARRAY is masked off. It changes the
      // caller's value in place, and an int thrown by it counts as a value that does not fit.
      value.ChangeArrayType(static_cast<VARTYPE>(wanted & ~VT_ARRAY));
    } catch (int) {
      return false;
    }
  }
  return value.GetDataSize() == static_cast<std::size_t>(record->dataSize);
}

// A demoted device still gets its writes unless it is also set to discard them; a disabled one
// never does.
bool DiscardsWrites(CDevice* device) {
  return !device->IsEnabled() || (device->IsDemoted() && device->GetAutoDemotionDiscardWrites());
}

}  // namespace

CScanTag* CRequestQueues::GetNextRequest(int kind) {
  ReentryGuard guard(m_inside);
  // This also turns away the same thread when a callback made during a selection asks for a
  // request again.
  if (!guard.IsFirst()) return nullptr;
  try {
    return SelectLocked(kind);
  } catch (...) {
    return nullptr;
  }
}

CScanTag* CRequestQueues::SelectLocked(int kind) {
  // With an interleave of 2 the counter runs 1, 2, 0, 1, 2, 0, so the third and sixth calls may do
  // maintenance; with 0 each call may. The re-entry guard admits one caller at a time, so the
  // counter needs no lock.
  if (++m_interleaveCounter > m_settings.interleave) m_interleaveCounter = 0;
  ScanTableLock lock(m_table);
  if (m_interleaveCounter == 0 && m_table.GetPendingMaintenance() > 0) RunMaintenance();

  bool retriedWrites = false;
  // Simulated records are completed here and the search goes on. The bound keeps a channel whose
  // simulated tags are constantly due from holding the table lock without end; the call then
  // returns null although more may be due.
  for (int simulated = 0; simulated < kMaxSimulatedPerCall; ++simulated) {
    CScanTag* record = kind == kRequestReadsOnly ? nullptr : NextWrite(kind);
    if (record == nullptr && kind != kRequestWritesOnly) record = NextRead(kind, retriedWrites);
    if (record == nullptr) return nullptr;
    if (!record->device->IsSimulated()) return HandOut(record);
    CompleteSimulated(record);
  }
  return nullptr;
}

CScanTag* CRequestQueues::NextWrite(int kind) {
  const int maxConsecutive = m_context.GetChannel()->GetMaxConsecutiveWrites();
  while (m_consecutiveWrites < maxConsecutive) {
    // A write must wait while its record has a request running. The queue is strictly first-in
    // first-out, so a busy head holds back the writes behind it as well, and the caller turns to
    // reads.
    const bool headBusy = m_writes.PeekHead([](WriteQueueEntry& head) { return head.record->flags.inProgress; }, true);
    if (headBusy) return nullptr;  // also when the queue is empty
    std::optional<WriteQueueEntry> entry = m_writes.Pop();
    if (!entry) return nullptr;
    CScanTag* record = entry->record;
    // This has to come before RequeuePendingRemoval, which does nothing while queuedWrites is
    // above 0.
    --record->queuedWrites;
    if (record->flags.removalPending) {
      // The tag is going away: its write is dropped without completion.
      RequeuePendingRemoval(record);
      continue;
    }
    if (record->flags.deactivated) {
      FailQueuedWrite(record, *entry, true);
      continue;
    }
    if (DiscardsWrites(record->device)) {
      FailQueuedWrite(record, *entry, false);
      continue;
    }
    if (!PrepareWrite(record, *entry)) continue;
    // Dropped and refused writes do not count. With a maximum of 10, ten writes handed out for
    // kRequestAny close this loop until NextRead sets the count back to 0.
    if (kind == kRequestAny) ++m_consecutiveWrites;
    return record;
  }
  return nullptr;
}

bool CRequestQueues::PrepareWrite(CScanTag* record, WriteQueueEntry& entry) {
  // A merging record keeps its latest value and handles itself, so the entry only marks the place
  // in the queue and its own value and handle are not used.
  if (record->flags.mergeWrites) {
    record->writeValue.Copy(record->mergedValue);
    record->mergedValue.Clear();
  } else {
    record->writeValue.Copy(entry.value);
  }
  if (!FitsRecord(record, record->writeValue)) {
    record->writeValue.Clear();
    FailQueuedWrite(record, entry, true);
    return false;
  }
  // The handles move only after the value has passed the check, because FailQueuedWrite reports to
  // mergedHandles. From here on, new writes can merge into an empty list while this one is in
  // progress.
  if (record->flags.mergeWrites) {
    record->writeHandle = CScanTag::kHandleList;
    record->handlesInProgress = std::move(record->mergedHandles);
    record->mergedHandles.clear();
  } else {
    record->writeHandle = entry.handle;
  }
  // Later steps tell a write from a read by this flag alone; FwCompleteWrite clears it.
  record->flags.writeRequest = true;
  return true;
}

CScanTag* CRequestQueues::NextRead(int kind, bool& retriedWrites) {
  while (CScanTag* record = m_table.GetNextScheduledTag()) {
    ScanTagFlags& flags = record->flags;
    if (flags.removalPending) {
      RequeuePendingRemoval(record);
      if (flags.removalPending) return nullptr;  // the removal queue is full
      continue;
    }
    // RebuildBlock sets this mark after a member's activation changed. It is used up once, and the
    // turn is skipped when the last read was not good.
    if (flags.reportChange) {
      flags.reportChange = false;
      if (!flags.lastReadGood) continue;
    }
    // RebuildBlock sets the size to 0 when no member is active, so there is nothing to read.
    if (flags.blockRecord && record->dataSize <= 0) continue;
    // A blockable single tag leaves the count of consecutive writes as it is; block records,
    // arrays and tags read on their own restart it.
    if (flags.blockRecord || flags.isArray || !flags.blockable) m_consecutiveWrites = 0;
    return record;
  }
  // With no read due there is nothing the write limit could protect, so writes held back by it get
  // another chance at once. The flag belongs to SelectLocked, which allows this once per call,
  // even across several simulated completions.
  m_consecutiveWrites = 0;
  if (kind == kRequestAny && !retriedWrites && m_writes.Count() > 0) {
    retriedWrites = true;
    return NextWrite(kind);
  }
  return nullptr;
}

CScanTag* CRequestQueues::HandOut(CScanTag* record) {
  if (m_settings.checkFrameworkPort && m_context.GetPort(false) == nullptr) {
    FailForMissingPort(record);
    return nullptr;
  }
  if (record->tag == nullptr) return nullptr;
  // The record is marked last, after the checks that can still return null: nobody would release a
  // record that was not handed out.
  m_table.SetTagPending(record);
  return record;
}

void CRequestQueues::CompleteSimulated(CScanTag* record) {
  m_table.SetTagPending(record);
  if (record->flags.writeRequest) {
    // The written value becomes the simulated tag's value. It must be copied first, because
    // FwCompleteWrite clears writeValue.
    record->value.Copy(record->writeValue);
    FwCompleteWrite(record, true, false, kOwnWriteHandles, false);
  } else if (record->flags.blockRecord) {
    FwReadSucceeded(record, false);
  } else {
    FwTagUpdate(record, false, nullptr, nullptr);
  }
}

void CRequestQueues::FailForMissingPort(CScanTag* record) {
  FwUpdateDeviceErrorState(record->device, true, false);
  const ScanTagFlags& flags = record->flags;
  if (flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else if (flags.blockRecord) {
    // A block whose last read already failed is failed again only when immediateServed is set.
    // Likewise, a single tag with neither a value nor that mark has nothing to invalidate.
    if (flags.lastReadGood) {
      FwReadFailed(record, false, true);
    } else if (flags.immediateServed) {
      FwReadFailed(record, false, false);
    }
  } else if (flags.hasValue || flags.immediateServed) {
    FwTagInvalidate(record, nullptr, nullptr);
  }
}
