/*
 * Judges the records of an import list, turns a record into a tag entry, and steps round a
 * channel's devices to find one whose pending list can be handled now.
 */
#include "drivers/clients/opclink/import.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace nx::opclink {
namespace {

constexpr DWORD kImportedScanRateMs = 100;

}  // namespace

ImportVerdict JudgeImportItem(const ImportItem& item) {
  if (!item.validated) return ImportVerdict::NotValidated;
  if (item.dataType >= DATATYPE_STRING_ARRAY) return ImportVerdict::Array;
  if (item.dataType == DATATYPE_DEFAULT) return ImportVerdict::NoDataType;
  return ImportVerdict::Tag;
}

GeneratedTagEntry ImportedTagEntry(const ImportItem& item) {
  GeneratedTagEntry entry;
  entry.groupPath = item.groupPath;
  entry.name = item.tagName;
  entry.address = item.itemId;
  entry.dataType = static_cast<DATATYPE>(item.dataType);
  entry.scanRate = kImportedScanRateMs;
  entry.access = static_cast<DWORD>(item.access);
  entry.scaledDataType = DATATYPE_DOUBLE;
  return entry;
}

CDevice* ImportCursor::Next(CChannel* channel) {
  CDevice* device = channel != nullptr ? channel->GetDevice(m_index) : nullptr;
  if (device == nullptr) {
    m_index = 0;
    return nullptr;
  }
  COpcDeviceProp* prop = DevicePropOf(device);
  if (prop != nullptr && prop->IsImportPending()) {
    // The index stays put, so the devices after this one wait too until its reference count falls
    // to zero.
    if (device->GetRefCount() > 0) return nullptr;
    // Advanced before the device is handed out, so the next call looks at the following one even
    // if this list is still pending.
    ++m_index;
    return device;
  }
  ++m_index;
  return nullptr;
}

}  // namespace nx::opclink
