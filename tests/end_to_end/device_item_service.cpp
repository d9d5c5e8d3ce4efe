/*
 * Turns an item ID into a live tag on a started channel's device, then switches its scanning on
 * and off and lets the item go again. ResolveItem comes first: activating or releasing works
 * through the tag and channel the item got there, and returns false while the item has no tag.
 */
#include "tests/end_to_end/device_item_service.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "platform/sync/thread.h"
#include "server/model/driver_host/driver.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {

RuntimeTag::RuntimeTag(const CString& address, int dataType, int access, DWORD scanRate) : CTag(false) {
  SetName(address);
  SetAddress(address);
  SetRawDataType(static_cast<DATATYPE>(dataType));
  SetReadWrite(access);
  SetScanRate(scanRate);
  SetFlag(kFlagValid | kFlagClientTag, true);
}

// The first two dots split the ID and later ones stay in the address: "Line.Press.N7:0/1" has dots
// at 4 and 10, giving "Line", "Press" and "N7:0/1".
bool ItemService::ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) {
  const CString id(itemId);
  const int first = id.Find(u'.');
  const int second = first < 0 ? -1 : id.Find(u'.', first + 1);
  if (second < 0) return false;
  auto* channel = static_cast<CChannel*>(m_channels.Find(id.Left(first)));
  CDevice* device = channel != nullptr ? channel->FindDevice(id.Mid(first + 1, second - first - 1)) : nullptr;
  // A channel that was not found leaves device null, so IsStarted is never called on a null
  // channel.
  if (device == nullptr || !channel->IsStarted()) return false;
  CString address = id.Mid(second + 1);
  // The driver chooses the data type and access of a bare address.
  int dataType = DATATYPE_DEFAULT;
  int access = -1;
  if (!channel->GetDriver()->IsAddressValid(device, address, dataType, access, false, true)) return false;
  auto* tag = new RuntimeTag(address, dataType, access, scanRate);
  if (!device->AddClientTag(tag)) {
    // The device did not take the tag, so it is still owned here.
    delete tag;
    return false;
  }
  item->SetChannel(channel);
  item->SetDevice(device);
  if (tag->AddClientItem(item) != 0) return true;
  // The device's table holds the tag by now, so it is removed through the table.
  device->GetClientTagTable()->Delete(tag);
  return false;
}

bool ItemService::ActivateItem(CItem* item, bool active) {
  CTag* tag = item->GetTag();
  if (tag == nullptr) return false;
  CDriver* driver = item->GetChannel()->GetDriver();
  if (active)
    driver->StartScan(tag);
  else
    driver->StopScan(tag);
  // Each activation adds one and each deactivation takes one off, so calls must come in pairs.
  tag->UpdateActiveRefCount(active ? 1 : -1);
  return true;
}

// Neither stops the scan nor lowers the active count; an active item needs ActivateItem(item,
// false) beforehand, while its channel is still set.
bool ItemService::ReleaseItem(CItem* item) {
  CTag* tag = item->GetTag();
  if (tag == nullptr) return false;
  tag->RemoveClientItem(item);
  item->SetChannel(nullptr);
  item->SetDevice(nullptr);
  return true;
}

void ItemService::Pause(DWORD milliseconds) { ::Sleep(milliseconds); }

}  // namespace nx::model::records_test
