#include "common/contract/device.h"
#include "common/contract/item.h"
#include "server/computed/computed_tag.h"
#include "server/model/tags/internal_tag.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

using nx::project::ProjectLock;

BOOL CProject::RefreshItem(CItem* item) {
  if (item == nullptr) return FALSE;
  ProjectLock lock(*this);
  if (CAdvancedTag* advanced = AdvancedTagOf(item)) return advanced->Refresh() != 0 ? TRUE : FALSE;
  CTag* tag = item->GetTag();
  if (tag == nullptr) return FALSE;
  if (tag->IsInternal()) {
    static_cast<CInternalTag*>(tag)->UpdateClients();
    return TRUE;
  }
  CDevice* device = item->GetDevice();
  return device != nullptr && device->IsEnabled() && tag->IsActive() ? TRUE : FALSE;
}
