// The request queues of one channel context and the selection of its next request.
//
// Writes from clients wait in the write queue, tag removals in the removal queue; each is
// a ring with its own lock. GetNextRequest (FwGetNextRequest) hands out queued writes
// first, up to the channel's maximum of consecutive writes, then due reads, doing queued
// removals and block rebuilds in between.
//
// The owning CChannelContext provides GetChannel(), GetPort(bool refresh) and the scan tag
// table; it forwards its QueueWrite, QueueRemoveTag and GetNextRequest here.
#pragma once

#include <atomic>

#include "drivers/vallib_3/requests/request_ring.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/com/variant.h"
#include "platform/win/types.h"

class CChannelContext;
class CScanTag;
class CScanTagTable;

// Kinds of FwGetNextRequest.
enum : int {
  kRequestAny = 0,  // writes (counted against the channel's limit), then reads
  kRequestReadsOnly = 1,
  kRequestWritesOnly = 2,
};

struct WriteQueueEntry {
  CScanTag* record = nullptr;
  CVariantValue value;
  DWORD handle = 0;
};

// Settings of the selection, fixed when the context is built.
struct RequestSelectionSettings {
  DWORD interleave = 0;                // maintenance on every (interleave + 1)-th call
  bool stopRemovalsAtBusyTag = false;  // driver flag bit 22
  bool checkFrameworkPort = false;     // interface type 2 and not a slave: need a port
};

class CRequestQueues {
 public:
  // Simulated completions one selection carries out before it gives up.
  static constexpr int kMaxSimulatedPerCall = 512;

  CRequestQueues(CChannelContext& context, CScanTagTable& table, const RequestSelectionSettings& settings);
  CRequestQueues(const CRequestQueues&) = delete;
  CRequestQueues& operator=(const CRequestQueues&) = delete;

  // Queues (or merges) a write; 1, or 0 when the queue cannot grow.
  int QueueWrite(CScanTag* record, const VARIANT& value, DWORD handle);
  // Queues the record for removal and counts one maintenance item; 1, or 0 when the queue
  // cannot grow.
  int QueueRemoveTag(CScanTag* record);
  // The next request record, marked in progress, or null. A second thread calling while
  // one is inside gets null at once.
  CScanTag* GetNextRequest(int kind);

 private:
  CScanTag* SelectLocked(int kind);
  void RunMaintenance();
  CScanTag* NextWrite(int kind);
  bool PrepareWrite(CScanTag* record, WriteQueueEntry& entry);
  CScanTag* NextRead(int kind, bool& retriedWrites);
  CScanTag* HandOut(CScanTag* record);
  void CompleteSimulated(CScanTag* record);
  void FailForMissingPort(CScanTag* record);

  CChannelContext& m_context;
  CScanTagTable& m_table;
  RequestSelectionSettings m_settings;
  CRequestRing<WriteQueueEntry> m_writes;
  CRequestRing<CScanTag*> m_removals;
  int m_consecutiveWrites = 0;
  DWORD m_interleaveCounter = 0;
  std::atomic<int> m_inside{0};
};
