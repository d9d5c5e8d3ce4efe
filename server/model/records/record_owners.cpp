#include "server/model/records/record_owners.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace nx::model {

CDevice* DeviceAtOrAbove(CTableObj* record) {
  for (; record != nullptr; record = record->GetParent()) {
    if (record->GetType() == kRecordDevice) return static_cast<CDevice*>(record);
  }
  return nullptr;
}

CDriver* DriverOf(CDevice* device) { return device != nullptr ? DriverOf(device->GetChannel()) : nullptr; }

CDriver* DriverOf(CChannel* channel) { return channel != nullptr ? channel->GetDriver() : nullptr; }

}  // namespace nx::model
