// Queuing writes and removals, and the maintenance pass that carries out the removals.
#include "drivers/vallib_3/requests/request_queues.h"

#include <new>

#include "drivers/vallib_3/scan/pending_removal.h"
#include "drivers/vallib_3/scan/scan_tag_table.h"

CRequestQueues::CRequestQueues(CChannelContext& context, CScanTagTable& table, const RequestSelectionSettings& settings)
    : m_context(context), m_table(table), m_settings(settings) {}

int CRequestQueues::QueueWrite(CScanTag* record, const VARIANT& value, DWORD handle) {
  ScanTableLock lock(m_table);
  try {
    if (record->flags.mergeWrites && record->queuedWrites > 0) {
      record->mergedHandles.push_back(handle);
      record->mergedValue.Copy(value);
      return 1;
    }
    WriteQueueEntry entry;
    entry.record = record;
    entry.value.Copy(value);
    entry.handle = handle;
    if (!m_writes.Push(std::move(entry))) return 0;
    ++record->queuedWrites;
    if (record->flags.mergeWrites) {
      record->mergedValue.Copy(value);
      record->mergedHandles.assign(1, handle);
    }
    return 1;
  } catch (...) {
    // No memory for the value's copy or the handle list.
    return 0;
  }
}

int CRequestQueues::QueueRemoveTag(CScanTag* record) {
  ScanTableLock lock(m_table);
  if (!m_removals.Push(record)) return 0;
  m_table.AddPendingMaintenance(1);
  return 1;
}

void CRequestQueues::RunMaintenance() {
  while (true) {
    if (m_settings.stopRemovalsAtBusyTag &&
        m_removals.PeekHead([](CScanTag* head) { return HasPendingWork(*head); }, false)) {
      break;
    }
    std::optional<CScanTag*> entry = m_removals.Pop();
    if (!entry) break;
    m_table.AddPendingMaintenance(-1);
    CScanTag* record = *entry;
    if (HasPendingWork(*record)) {
      record->flags.removalPending = true;
      continue;
    }
    if (record->flags.active) {
      // Taken out of scanning as by a last fn_StopScan.
      record->scanCount = 1;
      m_table.AdjustScanCount(record, -1);
    }
    m_table.RemoveTag(record);
  }
  if (m_table.GetPendingMaintenance() > 0) m_table.RecalcBlocks();
}
