// Write completion of the driver services.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/requests/completion_internal.h"
#include "drivers/vallib_3/scan/pending_removal.h"
#include "drivers/vallib_3/services.h"

namespace {

// Tells the server tag the outcome once per handle the write carries.
void ReportWrite(CScanTag* record, bool success, DWORD handle) {
  const int result = success ? 1 : 0;
  // An explicit handle belongs to a write failed straight from the queue, so the handles stored in
  // the record are left alone. With kOwnWriteHandles a merged write of three clients gives three
  // reports.
  if (handle != kOwnWriteHandles) {
    record->tag->OnWriteComplete(result, handle);
  } else if (record->flags.mergeWrites) {
    for (DWORD each : record->handlesInProgress) record->tag->OnWriteComplete(result, each);
    record->handlesInProgress.clear();
  } else {
    record->tag->OnWriteComplete(result, record->writeHandle);
  }
}

}  // namespace

void FwCompleteWrite(CScanTag* record, bool success, bool logFailure, DWORD handle, bool updateDevice) {
  if (updateDevice && record->device->GetAutoDemotionEnabled()) record->device->SetErrorState(!success);
  CString deviceName;
  CString address;
  {
    // The lock covers only this scope. Name and address are copied inside it, because the message
    // is logged after it is released.
    CScanTagTable& table = TableOf(record);
    ScanTableLock lock(table);
    record->flags.inProgress = false;
    record->flags.writeRequest = false;
    record->writeValue.Clear();
    ReportWrite(record, success, handle);
    // Only a successful write to an active tag asks for a new scan.
    if (success && record->flags.active) table.Rescan(record);
    if (!success && logFailure) {
      record->GetDeviceName(deviceName);
      address = record->tag->GetAddress();
    }
    // This follows the clearing of inProgress, since a record still in progress would not be
    // queued for removal.
    RequeuePendingRemoval(record);
  }
  if (!success && logFailure)
    FwLogMessage(nx::framework_strings::kUnableToWrite, static_cast<const WCHAR*>(address),
                 static_cast<const WCHAR*>(deviceName));
  ChannelOf(record)->OnTagWrite(success);
}
