/*
 * Serves one channel slot on the timer tick: finished writes are completed first, then at most one
 * device's import list becomes tags, then waiting requests are answered. Reads and writes find
 * their connection, group and item through the TagLink stored in the record, which is empty for a
 * tag that is not attached.
 */
#include "drivers/clients/opclink/channel.h"

#include <thread>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/clients/opclink/connection.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::opclink {
void OpcChannel::Tick(DWORD) {
  TheClientRegistry().CompleteWrites(Channel());
  CheckImports();
  ServeRequests();
}

void OpcChannel::CheckImports() {
  CDevice* device = m_imports.Next(Channel());
  if (device == nullptr) return;
  COpcDeviceProp& prop = *DevicePropOf(device);
  CreateImportedTags(Context(), device, prop);
  // Cleared last, once the list has been used up; a device still marked pending would be picked
  // again.
  prop.SetImportPending(false);
}

void CreateImportedTags(CChannelContext* context, CDevice* device, COpcDeviceProp& prop) {
  const std::u16string deviceName = DeviceFullName(device);
  CTagDatabaseContainer tags(16);
  tags.SetDevice(device);
  for (const ImportItem& item : prop.ImportItems()) {
    const WCHAR* name = static_cast<const WCHAR*>(item.tagName);
    switch (JudgeImportItem(item)) {
      case ImportVerdict::NotValidated:
        FwLogMessage(strings::kImportNotValidated, name, deviceName.c_str());
        break;
      case ImportVerdict::Array:
        FwLogMessage(strings::kImportArray, name, deviceName.c_str());
        break;
      case ImportVerdict::NoDataType:
        FwLogMessage(strings::kImportType, name, deviceName.c_str());
        break;
      case ImportVerdict::Tag:
        tags.AddTag(ImportedTagEntry(item));
        break;
    }
  }
  prop.ClearImportItems();
  FwAddGeneratedTags(context, &tags);
}

void OpcChannel::ServeRequests() {
  // The bound keeps one busy channel from holding the timer thread: of 300 waiting requests, 257
  // are served now and 43 are left for the next tick.
  for (int served = 0; served < kRequestsPerTick; ++served) {
    CScanTag* record = FwGetNextRequest(Context(), 0);
    if (record == nullptr) return;
    if (record->flags.writeRequest) {
      WriteRequest(*record);
    } else {
      ReadRequest(*record);
    }
    std::this_thread::yield();
  }
}

void ReadRequest(CScanTag& record) {
  const TagLink link = TagFields<TagLink>(record);
  // This quality and the current time are the answer unless a connected link supplies the item's
  // own.
  WORD quality = OPC_QUALITY_OUT_OF_SERVICE;
  FILETIME timestamp = FileTimeNow();
  if (link.connection != nullptr && link.connection->IsConnected() && link.item != nullptr) {
    VARIANT value;
    VariantInit(&value);
    link.item->Get(value, quality, timestamp);
    // An empty result leaves the record's previous value in place, while the item's quality and
    // timestamp are still reported.
    if (value.vt != VT_EMPTY) record.value.Copy(value);
    VariantClear(&value);
  }
  FwTagUpdate(&record, false, &quality, &timestamp);
}

void WriteRequest(CScanTag& record) {
  const TagLink link = TagFields<TagLink>(record);
  if (link.connection != nullptr && link.connection->IsConnected() && link.group != nullptr && link.group->IsAdded() &&
      link.item != nullptr) {
    // The owning pointer keeps the item alive during the call, which the raw pointer in the link
    // cannot do.
    auto item = std::static_pointer_cast<OpcItem>(link.item->shared_from_this());
    if (link.group->PushWrite(&record, item, record.writeValue)) return;
  }
  // Reached when the link is not ready or the group refuses the write; completing it as failed
  // here keeps the request from staying open.
  FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
}

}  // namespace nx::opclink
