// Read completions of the driver services: good and bad values for one tag, block reads,
// deactivation and refused addresses.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/requests/completion_internal.h"
#include "drivers/vallib_3/scan/pending_removal.h"
#include "drivers/vallib_3/services.h"

namespace {

// The common core of FwTagUpdate and FwTagInvalidate.
void CompleteTagRead(CScanTag* record, bool good, bool clearDeviceError, const WORD* quality,
                     const FILETIME* timestamp) {
  ScanTableLock lock(TableOf(record));
  ScanTagFlags& flags = record->flags;
  flags.waitsForBlock = false;
  flags.firstValueDue = false;
  flags.immediateServed = false;
  flags.hasValue = good;
  if (good) {
    record->tag->OnUpdate(record->value, quality, timestamp);
    if (clearDeviceError) record->device->SetErrorState(false);
  } else if (flags.active) {
    record->tag->OnInvalidate(quality, timestamp);
  }
  if (!flags.blockable) ChannelOf(record)->OnBlockRead(good);
  flags.inProgress = false;
  RequeuePendingRemoval(record);
}

bool ReadsBlock(const CScanTag* record) { return record->flags.blockRecord || record->flags.inBlock; }

// A block read's outcome for a block record or for a member handed out on its own, whose
// block is meant. Such a member is delivered with its block (decoded from the block's
// data, or invalidated), so that its own request ends with a value.
void CompleteBlockRead(CScanTag* record, bool success, bool report, bool updateDevice) {
  CScanTagTable& table = TableOf(record);
  ScanTableLock lock(table);
  record->flags.immediateServed = false;
  if (!record->flags.blockRecord) record->flags.waitsForBlock = true;
  table.SetBlockResult(record->blockIndex, success, report, updateDevice);
  record->flags.inProgress = false;
  if (CScanBlock* block = table.BlockOf(record)) {
    for (CScanTag* member : block->GetMembers()) RequeuePendingRemoval(member);
  }
  ChannelOf(record)->OnBlockRead(success);
}

// True when the driver's DisableDeactivateTag setting is on.
bool IsDeactivateTagDisabled() {
  CDriverModule* module = GetDriverModule();
  return module != nullptr && module->IsDeactivateTagDisabled();
}

}  // namespace

void FwTagUpdate(CScanTag* record, bool clearDeviceError, const WORD* quality, const FILETIME* timestamp) {
  CompleteTagRead(record, true, clearDeviceError, quality, timestamp);
}

void FwTagInvalidate(CScanTag* record, const WORD* quality, const FILETIME* timestamp) {
  CompleteTagRead(record, false, false, quality, timestamp);
}

void FwReadSucceeded(CScanTag* record, bool clearDeviceError) {
  if (ReadsBlock(record)) {
    CompleteBlockRead(record, true, false, clearDeviceError);
  } else {
    FwTagUpdate(record, clearDeviceError, nullptr, nullptr);
  }
}

void FwReadFailed(CScanTag* record, bool report, bool updateDevice) {
  if (ReadsBlock(record)) {
    CompleteBlockRead(record, false, report, updateDevice);
    return;
  }
  FwTagInvalidate(record, nullptr, nullptr);
  if (updateDevice) FwSetDeviceError(record, true, report);
}

void FwDeactivateTag(CScanTag* record) {
  {
    ScanTableLock lock(TableOf(record));
    if (!IsDeactivateTagDisabled()) record->flags.deactivated = true;
  }
  FwTagInvalidate(record, nullptr, nullptr);
}

void FwIllegalAddress(CScanTag* record) {
  if (IsDeactivateTagDisabled()) {
    FwReadFailed(record, true, true);
    return;
  }
  if (!record->flags.blockRecord) {
    FwDeactivateTag(record);
    return;
  }
  CScanTagTable& table = TableOf(record);
  ScanTableLock lock(table);
  record->flags.inProgress = false;
  record->flags.deactivated = true;
  table.DeactivateBlock(record->blockIndex);
  ChannelOf(record)->OnBlockRead(false);
}
