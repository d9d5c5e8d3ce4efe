/*
 * Carries client requests from an item to its tag and on to the channel's driver. Scan and read
 * requests find the driver through the item's channel, while a write is given it. The driver is
 * called only while it is loaded.
 */
#include "server/model/tags/tag_client_calls.h"

#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/record_owners.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/value.h"

namespace nx::model {

bool SetClientItemActive(CItem* item, bool active, DWORD* countBefore) {
  CTag* tag = item->GetTag();
  if (tag == nullptr) return false;
  DWORD before = 0;
  if (!tag->IsInternal()) {
    CDriver* driver = DriverOf(item->GetChannel());
    if (driver != nullptr && driver->IsLoaded()) {
      if (active)
        driver->StartScan(tag);
      else
        driver->StopScan(tag);
    }
    // The count changes even when no loaded driver took the scan request, so activations and
    // deactivations must stay paired.
    before = tag->UpdateActiveRefCount(active ? 1 : -1);
  } else {
    before = tag->UpdateActiveRefCount(active ? 1 : -1);
    if (auto* internal = dynamic_cast<CInternalTag*>(tag); internal != nullptr && active) internal->UpdateClients();
  }
  if (countBefore != nullptr) *countBefore = before;
  return true;
}

bool ReadClientItemNow(CItem* item) {
  CTag* tag = item->GetTag();
  if (tag == nullptr) return false;
  CDriver* driver = DriverOf(item->GetChannel());
  if (driver == nullptr || !driver->IsLoaded()) return false;
  driver->Rescan(tag);
  return true;
}

int WriteTagToDriver(CDriver& driver, CTag* tag, const VARIANT& value, DWORD transaction) {
  if (value.vt == VT_EMPTY || !driver.IsLoaded()) return 0;
  // Scaling converts in place, so it works on a copy and the caller's value stays as it was.
  CValue raw(value);
  if (tag->IsScalingEnabled() && tag->GetScaling() != nullptr &&
      !tag->GetScaling()->ScaledToRaw(raw, tag->GetRawDataType())) {
    return 0;
  }
  return driver.WriteTag(tag, &raw, transaction);
}

}  // namespace nx::model
