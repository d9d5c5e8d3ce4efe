// The scan tag table's read blocks: joining and leaving, rebuilding after scan count
// changes, and delivering a block read's outcome to the members.
#include <algorithm>
#include <limits>
#include <new>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag_table.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/last_error.h"

namespace {

// Message 1005 names the module and line where the block buffer could not grow.
constexpr const WCHAR* kRebuildModule = u"vallib\\scantagtable";
constexpr int kRebuildLine = 536;

}  // namespace

CScanBlock* CScanTagTable::GetBlock(int index) {
  // Both an index of -1, which LeaveBlock sets, and the empty slot of a deleted block give null.
  if (index < 0 || static_cast<std::size_t>(index) >= m_blocks.size()) return nullptr;
  return m_blocks[static_cast<std::size_t>(index)].get();
}

CScanBlock* CScanTagTable::BlockOf(const CScanTag* record) {
  if (!record->flags.inBlock && !record->flags.blockRecord) return nullptr;
  return GetBlock(record->blockIndex);
}

CScanBlock* CScanTagTable::FindBlock(DWORD blockKey1, DWORD blockKey2) {
  // Callers such as FwAcquireBlock already hold this lock, so it is taken a second time by the
  // same thread.
  ScanTableLock lock(*this);
  auto found = m_blockByKeys.find(BlockKey(blockKey1, blockKey2));
  return found == m_blockByKeys.end() ? nullptr : GetBlock(found->second);
}

CScanBlock* CScanTagTable::CreateBlock(const CScanTag& firstMember) {
  // The first empty slot is reused, otherwise the block goes to the end: slots A, null, C give
  // index 1, and three full slots give 3. Blocks never move to another slot, because members and
  // the key map refer to them by index.
  auto free = std::find(m_blocks.begin(), m_blocks.end(), nullptr);
  const int index = static_cast<int>(free - m_blocks.begin());
  auto block = std::make_unique<CScanBlock>(index, m_blockBufferSize);
  CScanTag& record = block->GetRecord();
  // The copy gives the block record the first member's device, keys and tag. What belongs to the
  // member alone is then reset: a copied scheduler node would still refer to the member, and
  // copied queued writes would make the block look busy.
  record = firstMember;
  record.flags = ScanTagFlags();
  record.flags.blockRecord = true;
  record.flags.bitAddressed = firstMember.flags.bitAddressed;
  record.offset = 0;
  record.dataSize = 0;
  record.scanCount = 0;
  record.blockIndex = index;
  record.chunk = nullptr;
  record.schedulerNode = nullptr;
  record.handlesInProgress.clear();
  record.mergedHandles.clear();
  record.queuedWrites = 0;

  m_blockByKeys.emplace(BlockKey(record.blockKey1, record.blockKey2), index);
  CScanBlock* created = block.get();
  if (free == m_blocks.end()) {
    m_blocks.push_back(std::move(block));
  } else {
    *free = std::move(block);
  }
  // The driver is asked last, when the block can already be found by index and keys. A refusal is
  // undone through DeleteBlock, so the driver's release hook runs for a refused block too.
  if (!drv_OnBlockCreated(&created->GetRecord())) {
    DeleteBlock(created);
    return nullptr;
  }
  return created;
}

bool CScanTagTable::JoinBlock(CScanTag* record) {
  if (record->flags.inBlock) return false;
  CScanBlock* block = FindBlock(record->blockKey1, record->blockKey2);
  if (block == nullptr) {
    block = CreateBlock(*record);
    if (block == nullptr) {
      // The driver wants no block for it: the tag is read on its own.
      record->flags.blockable = false;
      // True here means that the tag is settled, not that it joined: inBlock stays false and
      // blockable is now off.
      return true;
    }
  }
  // RebuildBlock works out one range for all members, so bit offsets and byte offsets cannot share
  // a block.
  if (block->GetRecord().flags.bitAddressed != record->flags.bitAddressed) return false;
  if (!block->AddMember(record)) return false;
  record->flags.inBlock = true;
  record->blockIndex = block->GetIndex();
  return true;
}

void CScanTagTable::LeaveBlock(CScanTag* record) {
  // The block is looked up first, because BlockOf relies on the flag and index cleared next.
  CScanBlock* block = BlockOf(record);
  record->flags.inBlock = false;
  record->blockIndex = -1;
  if (block == nullptr) return;
  block->RemoveMember(record);
  if (!block->GetMembers().empty()) {
    // The block record only borrows a member's tag. When the lender leaves, the first remaining
    // member's tag takes its place.
    if (block->GetRecord().tag == record->tag) block->GetRecord().tag = block->GetMembers().front()->tag;
    return;
  }
  // A pending rebuild of an empty block only settles the maintenance count.
  if (block->rebuild) {
    block->rebuild = false;
    if (m_pendingMaintenance > 0) --m_pendingMaintenance;
  }
  DeleteBlock(block);
}

void CScanTagTable::DeleteBlock(CScanBlock* block) {
  CScanTag& record = block->GetRecord();
  // The record lives inside the block, so the scheduler, the driver and the key map must let go of
  // it before reset destroys it. The slot stays in the vector as null.
  m_scheduler.Unschedule(&record);
  drv_OnBlockRelease(&record);
  m_blockByKeys.erase(BlockKey(record.blockKey1, record.blockKey2));
  m_blocks[static_cast<std::size_t>(block->GetIndex())].reset();
}

void CScanTagTable::MarkForRebuild(CScanBlock& block) {
  // A block counts as one maintenance item however many of its members change, matching the single
  // decrement in RebuildBlock or LeaveBlock. The count is what makes a selection run maintenance.
  if (block.rebuild) return;
  block.rebuild = true;
  ++m_pendingMaintenance;
}

void CScanTagTable::RecalcBlocks() {
  ScanTableLock lock(*this);
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    CScanBlock* block = m_blocks[i].get();
    // A block being read keeps its mark for a later pass, since a rebuild could change its range
    // and move its buffer under the running request.
    if (block != nullptr && block->rebuild && !block->GetRecord().flags.inProgress) RebuildBlock(*block);
  }
}

void CScanTagTable::RebuildBlock(CScanBlock& block) {
  CScanTag& record = block.GetRecord();
  block.rebuild = false;
  record.scanCount = 0;
  record.flags.deactivated = false;
  for (CScanTag* member : block.GetMembers()) {
    // The change is now taken into the block's range, so SetBlockResult may treat the member as
    // good again; NextRead picks up reportChange.
    if (member->flags.activationChanged) {
      member->flags.activationChanged = false;
      member->flags.reportChange = true;
    }
  }

  // The range spans all active members, gaps included, at the fastest rate. Offsets 10 and 20 with
  // sizes 4 and 2 and rates 1000 and 500 give offset 10, size 12 and rate 500.
  int start = std::numeric_limits<int>::max();
  int end = 0;
  DWORD rate = std::numeric_limits<DWORD>::max();
  for (CScanTag* member : block.GetMembers()) {
    if (!member->flags.active) continue;
    member->flags.deactivated = false;
    ++record.scanCount;
    start = std::min(start, member->offset);
    end = std::max(end, member->offset + member->dataSize);
    rate = std::min(rate, member->scanRate);
  }
  const bool active = record.scanCount > 0;
  record.flags.active = active;
  // This settles the count from MarkForRebuild and stands before the early returns, so that an
  // inactive block or a failed buffer does not leave it raised.
  if (m_pendingMaintenance > 0) --m_pendingMaintenance;

  if (!active) {
    record.offset = 0;
    record.dataSize = 0;
    // With the record inactive, RescheduleBlock only takes the block and its members out of the
    // schedule.
    if (record.flags.scheduled) RescheduleBlock(block);
    return;
  }
  record.offset = start;
  record.dataSize = end - start;
  // The buffer is sized from offset 0, not from the start of the range: an end of 22 needs 22
  // bytes, or (22 + 7) / 8 = 3 bytes when offsets count bits.
  const DWORD length = static_cast<DWORD>(record.flags.bitAddressed ? (end + 7) / 8 : end);
  const bool rateChanged = rate != record.scanRate;
  bool memberUnscheduled = false;
  for (CScanTag* member : block.GetMembers()) memberUnscheduled |= !member->flags.scheduled;
  block.reschedule = !record.flags.scheduled || rateChanged || memberUnscheduled;
  record.scanRate = rate;

  // Without a large enough buffer the block is reported as an illegal address and is not
  // rescheduled.
  if (!block.Reserve(length)) {
    FwLogMessage(nx::framework_strings::kInternalError, kRebuildModule, kRebuildLine, static_cast<int>(GetLastError()));
    FwIllegalAddress(&record);
    return;
  }
  if (block.reschedule) RescheduleBlock(block);
}

void CScanTagTable::RescheduleBlock(CScanBlock& block) {
  CScanTag& record = block.GetRecord();
  block.reschedule = false;
  // Everything is unscheduled before anything is scheduled again, so no entry keeps the old rate;
  // the block record then goes in ahead of its members.
  m_scheduler.Unschedule(&record);
  for (CScanTag* member : block.GetMembers()) m_scheduler.Unschedule(member);
  if (!record.flags.active) return;
  m_scheduler.Schedule(&record);
  for (CScanTag* member : block.GetMembers()) m_scheduler.Schedule(member);
}

void CScanTagTable::SetBlockResult(int blockIndex, bool success, bool report, bool updateDevice) {
  ScanTableLock lock(*this);
  CScanBlock* block = GetBlock(blockIndex);
  if (block == nullptr) return;
  CScanTag& record = block->GetRecord();
  record.flags.lastReadGood = success;
  record.flags.inProgress = false;

  const int slot = m_context != nullptr ? m_context->GetSlot() : -1;
  // The first pass settles flags and decodes values for all members; only the second calls their
  // tags, so a callback does not meet a half-processed block.
  for (CScanTag* member : block->GetMembers()) {
    ScanTagFlags& flags = member->flags;
    flags.blockInProgress = false;
    // A member whose activation changed since the last rebuild is not good even if the read
    // succeeded, as the range read was worked out before that change.
    const bool good = flags.active && !flags.activationChanged && success;
    flags.lastReadGood = good;
    // This comes before the decoding so that a member still owed its first value is decoded too.
    // Members that wait for nothing are not decoded.
    if (good && flags.firstValueDue) flags.waitsForBlock = true;
    if (good && flags.waitsForBlock) drv_DecodeTagValue(slot, member);
  }
  for (CScanTag* member : block->GetMembers()) {
    ScanTagFlags& flags = member->flags;
    if (!flags.waitsForBlock) continue;
    if (flags.lastReadGood) {
      flags.waitsForBlock = false;
      flags.firstValueDue = false;
      flags.hasValue = true;
      member->tag->OnUpdate(member->value, nullptr, nullptr);
      if (updateDevice) member->device->SetErrorState(false);
    } else if (!flags.activationChanged) {
      flags.waitsForBlock = false;
      flags.firstValueDue = false;
      flags.hasValue = false;
      if (flags.active) member->tag->OnInvalidate(nullptr, nullptr);
    }
  }
  if (updateDevice) FwSetDeviceError(&record, !success, report);
}

void CScanTagTable::DeactivateBlock(int blockIndex) {
  ScanTableLock lock(*this);
  CScanBlock* block = GetBlock(blockIndex);
  if (block == nullptr) return;
  const std::vector<CScanTag*>& members = block->GetMembers();
  for (auto member = members.rbegin(); member != members.rend(); ++member) FwDeactivateTag(*member);
  // Once the members are deactivated, a failed result ends the block's busy state and marks the
  // members as not good, without touching the device's error state.
  SetBlockResult(blockIndex, false, false, false);
}
