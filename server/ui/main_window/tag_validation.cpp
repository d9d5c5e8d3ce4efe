#include "server/ui/main_window/tag_validation.h"

#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {

void ValidateTagsOf(CTableObj* object) {
  if (object->GetType() == kTypeDevice) {
    auto* device = static_cast<CDevice*>(object);
    device->GetTagTable()->ValidateTags();
    device->GetTagGroupTable()->ValidateTags();
  } else if (object->GetType() == kTypeTagGroup) {
    auto* group = static_cast<CTagGroup*>(object);
    group->GetTagTable()->ValidateTags();
    group->GetTagGroupTable()->ValidateTags();
  }
}

}  // namespace nx::ui::main_window
