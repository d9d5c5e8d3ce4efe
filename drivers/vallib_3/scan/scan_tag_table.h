// The scan tag table of one channel context: the records of every tag the server added,
// the read blocks that group them, and the scan scheduler that decides which read is due.
//
// One lock (Lock/Unlock, or ScanTableLock) guards the table, its blocks, its scheduler and
// every record's flags. It is recursive: the completion services take it again while a
// selection holds it. Lock order: the table lock first, then a request queue's lock.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "drivers/vallib_3/scan/scan_block.h"
#include "drivers/vallib_3/scan/scan_scheduler.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/scan/scan_tag_chunk.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/scoped_lock.h"
#include "platform/win/types.h"

class CChannelContext;
class CTag;

class CScanTagTable {
 public:
  // Reads of tags whose rate is at most this come soon anyway: they take no immediate
  // request.
  static constexpr DWORD kImmediateReadMinRate = 500;
  // Records of disabled devices that one search fails before it gives up.
  static constexpr int kMaxDisabledPerSearch = 128;

  // `context` is stored in every record; `blockBufferSize` is the first buffer size of a
  // new block (from the driver information block).
  CScanTagTable(CChannelContext* context, DWORD blockBufferSize, bool prioritizeSyncIO);
  // Releases every record (the server tags get OnDriverRelease).
  ~CScanTagTable();
  CScanTagTable(const CScanTagTable&) = delete;
  CScanTagTable& operator=(const CScanTagTable&) = delete;

  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }

  // Builds and stores the record of a server tag: parsed by drv_ParseTagAddress, typed,
  // put in its block and attached to the tag (CTag::OnDriverAttach). Null when the parse
  // refuses the tag, the tag cannot join its block or memory runs out.
  CScanTag* AddTag(CTag* tag);
  // Takes the record out of scheduler and block and frees it (CTag::OnDriverRelease).
  void RemoveTag(CScanTag* record);
  // Scan count + `change` (fn_StartScan +1, fn_StopScan -1), scheduling accordingly.
  void AdjustScanCount(CScanTag* record, int change);
  // Asks for an immediate read of an active record whose rate is above
  // kImmediateReadMinRate (for a member, of its block too).
  void Rescan(CScanTag* record);
  // Rebuilds the blocks marked for rebuild whose record is not in progress.
  void RecalcBlocks();
  // Delivers a block read's outcome to its members (decoding the good ones through
  // drv_DecodeTagValue); with `updateDevice` the device error service runs too.
  void SetBlockResult(int blockIndex, bool success, bool report, bool updateDevice);
  // Deactivates every member (last first) and fails the block without device update.
  void DeactivateBlock(int blockIndex);
  // An array's element data, a member's place in its block buffer, else null.
  void* GetTagData(CScanTag* record);
  // The next due read that is free to hand out; null when none. The caller holds the table
  // lock for the whole selection, so that these two do not take it again.
  CScanTag* GetNextScheduledTag();
  // Marks the record in progress (for a block, every member's block in progress). The caller
  // holds the table lock.
  void SetTagPending(CScanTag* record);
  // Whether a record is scanned or a request for a record or its block is with the driver.
  bool HasScannedOrPendingRecords();

  // Queued removals plus blocks marked for rebuild.
  int GetPendingMaintenance() const { return m_pendingMaintenance; }
  void AddPendingMaintenance(int count) {
    m_pendingMaintenance = m_pendingMaintenance + count > 0 ? m_pendingMaintenance + count : 0;
  }

  // Null outside the block array or for a free entry.
  CScanBlock* GetBlock(int index);
  // The block of a member or of a block record; null for any other record.
  CScanBlock* BlockOf(const CScanTag* record);
  // The block whose records carry these keys; null when none.
  CScanBlock* FindBlock(DWORD blockKey1, DWORD blockKey2);

 private:
  static std::uint64_t BlockKey(DWORD key1, DWORD key2) { return (static_cast<std::uint64_t>(key1) << 32) | key2; }

  CScanTag* TakeFreeRecord();
  bool FillRecord(CScanTag* record, CTag* tag);
  void FreeRecord(CScanTag* record);
  bool JoinBlock(CScanTag* record);
  CScanBlock* CreateBlock(const CScanTag& firstMember);
  void LeaveBlock(CScanTag* record);
  void DeleteBlock(CScanBlock* block);
  void MarkForRebuild(CScanBlock& block);
  void RebuildBlock(CScanBlock& block);
  void RescheduleBlock(CScanBlock& block);
  void RequestImmediateRead(CScanTag* record);
  void FailDisabled(CScanTag* record);

  CCriticalSection m_lock{nx::sync::LockLevel::kScanTagTable};
  CChannelContext* m_context;
  DWORD m_blockBufferSize;
  std::list<std::unique_ptr<CScanTagChunk>> m_chunks;  // chunks with room first
  std::vector<std::unique_ptr<CScanBlock>> m_blocks;   // a block's index is its place
  std::unordered_map<std::uint64_t, int> m_blockByKeys;
  int m_pendingMaintenance = 0;
  CScanScheduler m_scheduler;
};

// Holds a table's lock for a scope.
using ScanTableLock = nx::sync::ScopedLock<CScanTagTable>;
