// The scan tag table's records: adding and removing tags, scan counts, immediate reads and
// the search for the next due read. Blocks are in scan_blocks.cpp.
#include "drivers/vallib_3/scan/scan_tag_table.h"

#include <new>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/enums.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/services.h"

namespace {

// Due reads of demoted devices fail without traffic.
void FailDemotedRead(CScanTag* record) {
  if (record->flags.blockRecord) {
    FwReadFailed(record, false, false);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
}

// Whether newer writes to the record replace a waiting one, by the channel's write
// optimisation method.
bool MergesWrites(CChannel* channel, const CScanTag& record) {
  if (channel == nullptr) return false;
  switch (channel->GetWriteOptimizationMethod()) {
    case WRITE_ALL_VALUES:
      return false;
    case WRITE_LATEST_VALUE:
      return true;
    default:
      // By default booleans and tags with a subaddress keep every write. 0 and 0xFFFFFFFF both
      // mean no subaddress, so such a tag of another type merges.
      return record.dataType != DATATYPE_BOOLEAN && (record.subAddress == 0 || record.subAddress == 0xFFFFFFFFu);
  }
}

}  // namespace

CScanTagTable::CScanTagTable(CChannelContext* context, DWORD blockBufferSize, bool prioritizeSyncIO)
    : m_context(context), m_blockBufferSize(blockBufferSize), m_scheduler(prioritizeSyncIO, &FailDemotedRead) {}

CScanTagTable::~CScanTagTable() {
  ScanTableLock lock(*this);
  for (auto& chunk : m_chunks) {
    // RemoveTag lowers the used count, so the walk ends once the chunk's last record is gone. It
    // takes the lock again, which the recursive lock allows.
    for (int i = 0; chunk->GetUsedCount() > 0 && i < CScanTagChunk::kRecords; ++i) {
      CScanTag* record = chunk->At(i);
      if (record->flags.slotUsed) RemoveTag(record);
    }
  }
}

bool CScanTagTable::HasScannedOrPendingRecords() {
  ScanTableLock lock(*this);
  for (auto& chunk : m_chunks) {
    for (int i = 0; chunk->GetUsedCount() > 0 && i < CScanTagChunk::kRecords; ++i) {
      // An inactive record still counts while its own request or its block's request is with the
      // driver.
      const ScanTagFlags& flags = chunk->At(i)->flags;
      if (flags.slotUsed && (flags.active || flags.inProgress || flags.blockInProgress)) return true;
    }
  }
  return false;
}

CScanTag* CScanTagTable::TakeFreeRecord() {
  for (auto& chunk : m_chunks) {
    if (!chunk->IsFull()) return chunk->Take();
  }
  // The new chunk goes to the front, where the next search finds its free places at once. Existing
  // chunks do not move, so record pointers stay valid.
  m_chunks.push_front(std::make_unique<CScanTagChunk>());
  return m_chunks.front()->Take();
}

CScanTag* CScanTagTable::AddTag(CTag* tag) {
  ScanTableLock lock(*this);
  CScanTag* record = nullptr;
  try {
    record = TakeFreeRecord();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  bool added = false;
  try {
    added = FillRecord(record, tag);
  } catch (...) {
    // An exception while filling counts as a refusal, so that the place already taken is given
    // back below.
    added = false;
  }
  if (!added) {
    // Never attached: the server tag is not told of the release.
    m_scheduler.Unschedule(record);
    // Filling can fail after the record has joined a block; the membership must end before the
    // record is reset.
    if (record->flags.inBlock) LeaveBlock(record);
    drv_ReleaseTag(record);
    record->chunk->Release(record);
    return nullptr;
  }
  // The record's address is handed to the server tag only once the record is completely filled.
  tag->OnDriverAttach(reinterpret_cast<ULONG_PTR>(record));
  return record;
}

bool CScanTagTable::FillRecord(CScanTag* record, CTag* tag) {
  record->device = tag->GetDevice();
  record->tag = tag;
  record->dataType = tag->GetRawDataType();
  record->scanRate = tag->GetScanRate();
  record->access = tag->GetReadWrite();
  record->blockIndex = -1;
  record->context = m_context;
  if (drv_ParseTagAddress(record) == 0) return false;

  // A size the parse hook left at 0 comes from the data type: 2 bytes give 2, or 16 when bit
  // addressed. An array must bring its own size.
  if (record->dataSize == 0) {
    if (record->flags.isArray) return false;
    record->dataSize = static_cast<int>(GetDataTypeSize(record->dataType)) * (record->flags.bitAddressed ? 8 : 1);
  }

  record->value.Clear();
  record->value.vt = DataTypeToVarType(ScalarType(record->dataType));
  if (record->flags.isArray) record->value.CreateArray(record->arrayRows, record->arrayColumns);

  record->flags.mergeWrites = MergesWrites(m_context != nullptr ? m_context->GetChannel() : nullptr, *record);
  // Joining comes last, when the address fields and the size are final.
  return !record->flags.blockable || JoinBlock(record);
}

void CScanTagTable::RemoveTag(CScanTag* record) {
  ScanTableLock lock(*this);
  record->flags.lastReadGood = false;
  // The scheduler queue holds plain pointers, so the record must leave it before its place is
  // reset.
  m_scheduler.Unschedule(record);
  record->handlesInProgress.clear();
  record->mergedHandles.clear();
  if (record->flags.inBlock) LeaveBlock(record);
  FreeRecord(record);
}

void CScanTagTable::FreeRecord(CScanTag* record) {
  drv_ReleaseTag(record);
  // The tag is told before Release, which clears the tag pointer with the rest of the record.
  if (record->tag != nullptr) record->tag->OnDriverRelease();
  record->chunk->Release(record);
}

void CScanTagTable::AdjustScanCount(CScanTag* record, int change) {
  ScanTableLock lock(*this);
  ScanTagFlags& flags = record->flags;
  const bool wasActive = flags.active;
  record->scanCount += change;
  flags.active = record->scanCount > 0;
  if (wasActive && !flags.active) {
    flags.hasValue = false;
    flags.lastReadGood = false;
  }
  if (!wasActive && flags.active) flags.firstValueDue = true;
  if (wasActive != flags.active) flags.activationChanged = true;

  // A member is read through its block. A further start, such as count 1 to 2, only asks for a
  // fresh read; a first start or a stop marks the block for rebuild.
  if (flags.inBlock) {
    if (wasActive && change > 0) {
      Rescan(record);
    } else if (CScanBlock* block = BlockOf(record)) {
      MarkForRebuild(*block);
    }
    return;
  }
  if (!wasActive) {
    if (flags.active) {
      // Scheduling comes first, so that the immediate request finds the record's node and is
      // counted there.
      m_scheduler.Schedule(record);
      Rescan(record);
    }
  } else if (flags.active) {
    Rescan(record);
  } else {
    m_scheduler.Unschedule(record);
  }
}

void CScanTagTable::RequestImmediateRead(CScanTag* record) {
  // A rate of 500 is turned away and 501 accepted. A request still waiting is not noted again,
  // which keeps the node's count at one per record.
  if (!record->flags.active || record->scanRate <= kImmediateReadMinRate || record->flags.immediateRead) return;
  record->flags.immediateRead = true;
  m_scheduler.NoteImmediateRequest(record);
}

void CScanTagTable::Rescan(CScanTag* record) {
  ScanTableLock lock(*this);
  RequestImmediateRead(record);
  if (record->flags.inBlock) {
    // The block record is tested by its own rate: a member at 1000 ms in a block at 200 ms brings
    // no immediate read of the block.
    if (CScanBlock* block = BlockOf(record)) RequestImmediateRead(&block->GetRecord());
  }
}

void* CScanTagTable::GetTagData(CScanTag* record) {
  ScanTableLock lock(*this);
  if (record->flags.isArray) return record->value.GetDataPtr();
  CScanBlock* block = BlockOf(record);
  if (block == nullptr || record->offset < 0) return nullptr;
  // A bit offset of 19 lies in byte 2.
  const DWORD byteOffset = static_cast<DWORD>(record->flags.bitAddressed ? record->offset / 8 : record->offset);
  return byteOffset < block->GetCapacity() ? block->GetData() + byteOffset : nullptr;
}

void CScanTagTable::FailDisabled(CScanTag* record) {
  if (record->flags.blockRecord) {
    SetBlockResult(record->blockIndex, false, false, true);
    return;
  }
  if (record->flags.hasValue) {
    // Clearing hasValue makes the invalidation happen once; later searches skip it until a good
    // update sets the flag again.
    record->flags.hasValue = false;
    if (record->flags.active) record->tag->OnInvalidate(nullptr, nullptr);
  }
  record->device->SetErrorState(true);
}

CScanTag* CScanTagTable::GetNextScheduledTag() {
  m_lock.AssertHeld("the scan tag table");
  CScanTag* first = nullptr;
  int disabled = 0;
  while (CScanTag* record = m_scheduler.GetNext()) {
    // Meeting the first record again means the search has come round without finding a free one,
    // so it ends here.
    if (record == first) return nullptr;
    if (first == nullptr) first = record;
    // The scheduler has already moved past this record and cleared its immediate request, so this
    // turn is dropped, not postponed.
    if (record->flags.inProgress || record->queuedWrites > 0) continue;
    if (record->flags.blockInProgress) {
      // The block's read under way brings this member's value too, so it waits for that instead of
      // being read separately.
      record->flags.waitsForBlock = true;
      continue;
    }
    if (record->device != nullptr && !record->device->IsEnabled()) {
      // The 129th disabled record ends the search without being failed, which bounds the time
      // spent under the table lock.
      if (++disabled > kMaxDisabledPerSearch) return nullptr;
      FailDisabled(record);
      continue;
    }
    return record;
  }
  return nullptr;
}

void CScanTagTable::SetTagPending(CScanTag* record) {
  m_lock.AssertHeld("the scan tag table");
  record->flags.inProgress = true;
  if (!record->flags.blockRecord) return;
  if (CScanBlock* block = BlockOf(record)) {
    // Marking the members makes GetNextScheduledTag hold back their own reads while the block's
    // request is out.
    for (CScanTag* member : block->GetMembers()) member->flags.blockInProgress = true;
  }
}
