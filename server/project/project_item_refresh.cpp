#include "common/contract/device.h"
#include "common/contract/item.h"
#include "server/computed/computed_tag.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_client_calls.h"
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
  // The driver reads a scanned tag of an enabled device at once instead of at the tag's next
  // scan; a tag that is not scanned would get no read.
  CDevice* device = item->GetDevice();
  if (device == nullptr || !device->IsEnabled() || !tag->IsActive()) return FALSE;
  return nx::model::ReadClientItemNow(item) ? TRUE : FALSE;
}
