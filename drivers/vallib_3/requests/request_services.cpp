// Request services: handing out requests, giving them back, and taking blocks and block
// members busy.
#include "drivers/vallib_3/requests/completion_internal.h"
#include "drivers/vallib_3/scan/pending_removal.h"
#include "drivers/vallib_3/services.h"

namespace {

// Clears the record's in-progress marks (for a block record also its members' block marks)
// and lets a removal that came meanwhile proceed. Call under the table lock.
void EndRequest(CScanTagTable& table, CScanTag* record) {
  // The marks must be cleared before RequeuePendingRemoval looks at them, or it would take the
  // record as still busy. It only queues the removal, so the member list stays intact during the
  // loop.
  record->flags.inProgress = false;
  record->flags.immediateServed = false;
  if (record->flags.blockRecord) {
    if (CScanBlock* block = table.BlockOf(record)) {
      for (CScanTag* member : block->GetMembers()) {
        member->flags.blockInProgress = false;
        RequeuePendingRemoval(member);
      }
    }
  }
  RequeuePendingRemoval(record);
}

// The block record, taken busy; null when there is no block or it is busy.
CScanTag* TakeBlockRecord(CScanBlock* block) {
  // The caller holds the table lock, which makes the test and the mark one step: two threads
  // cannot both take the block.
  if (block == nullptr || block->GetRecord().flags.inProgress) return nullptr;
  block->GetRecord().flags.inProgress = true;
  return &block->GetRecord();
}

CScanBlock* BlockOfBlockRecord(CScanTag* record) {
  if (record == nullptr || !record->flags.blockRecord) return nullptr;
  return TableOf(record).BlockOf(record);
}

}  // namespace

CScanTag* FwGetNextRequest(CChannelContext* context, int kind) {
  return context != nullptr ? context->GetNextRequest(kind) : nullptr;
}

void FwReleaseRequest(CScanTag* record) {
  CScanTagTable& table = TableOf(record);
  ScanTableLock lock(table);
  // FwCompleteWrite clears writeRequest, so a mark still set here means that the driver gave the
  // write back unfinished. Its clients are told of a failure; a write already completed is not
  // reported twice.
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
  }
  EndRequest(table, record);
}

void FwRescheduleRequest(CScanTag* record) {
  CScanTagTable& table = TableOf(record);
  // The lock is taken again inside FwReleaseRequest and has to be re-entrant. Holding it across
  // both calls keeps a maintenance pass, which runs under the same lock, from freeing the record
  // between release and rescan.
  ScanTableLock lock(table);
  FwReleaseRequest(record);
  table.Rescan(record);
}

void* FwGetTagData(CScanTag* record) { return TableOf(record).GetTagData(record); }

int FwGetBlockMemberCount(CScanTag* block) {
  if (block == nullptr || block->context == nullptr) return 0;
  ScanTableLock lock(TableOf(block));
  // A record that is not a block record counts as having no members, so the result is 0.
  CScanBlock* found = BlockOfBlockRecord(block);
  return found != nullptr ? static_cast<int>(found->GetMembers().size()) : 0;
}

CScanTag* FwGetBlockMember(CScanTag* block, int index) {
  if (block == nullptr || block->context == nullptr || index < 0) return nullptr;
  ScanTableLock lock(TableOf(block));
  CScanBlock* found = BlockOfBlockRecord(block);
  if (found == nullptr || static_cast<std::size_t>(index) >= found->GetMembers().size()) return nullptr;
  CScanTag* member = found->GetMembers()[static_cast<std::size_t>(index)];
  // The member handed out is marked as well, which holds back its removal until the mark is
  // cleared, for example by FwReleaseRequest.
  member->flags.inProgress = true;
  return member;
}

CScanTag* FwAcquireBlock(CChannelContext* context, DWORD blockKey1, DWORD blockKey2) {
  if (context == nullptr) return nullptr;
  CScanTagTable& table = context->GetTagTable();
  ScanTableLock lock(table);
  // Null means either that no block has these keys or that the block is busy; the caller cannot
  // tell which.
  return TakeBlockRecord(table.FindBlock(blockKey1, blockKey2));
}

CScanTag* FwLockBlock(CChannelContext* context, int blockIndex) {
  if (context == nullptr) return nullptr;
  CScanTagTable& table = context->GetTagTable();
  ScanTableLock lock(table);
  return TakeBlockRecord(table.GetBlock(blockIndex));
}

void FwReleaseBlock(CScanTag* record) {
  if (record == nullptr || record->context == nullptr) return;
  CScanTagTable& table = TableOf(record);
  ScanTableLock lock(table);
  // Unlike FwReleaseRequest this completes no write; it only ends the busy state of the block and
  // its members.
  EndRequest(table, record);
}
