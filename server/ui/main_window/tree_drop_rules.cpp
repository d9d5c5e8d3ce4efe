/*
 * Decides the effect of a drop from the two objects' types, their place in the tree and the keys
 * held. The place and type checks come first, so no key can make a forbidden target acceptable.
 */
#include "server/ui/main_window/tree_drop_rules.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/table.h"
#include "platform/ui/window_messages.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_owner.h"

namespace nx::ui::main_window {
namespace {

// Whether `object` is `ancestor` or lies below it.
bool IsWithin(CTableObj* object, CTableObj* ancestor) {
  // Climbs the owners up to the root, where the null owner ends the loop.
  for (; object != nullptr; object = OwnerOf(object)) {
    if (object == ancestor) return true;
  }
  return false;
}

bool Accepts(CTableObj* target, CTableObj* dragged) {
  switch (target->GetType()) {
    case kTypeDevice:
    case kTypeTagGroup:
      return dragged->GetType() == kTypeTag || dragged->GetType() == kTypeTagGroup;
    case kTypeChannel: {
      if (dragged->GetType() != kTypeDevice) return false;
      // The cast relies on a device's owner being a channel; a device without an owner is refused.
      auto* from = static_cast<CChannel*>(OwnerOf(dragged));
      return from != nullptr && from->GetDriver() == static_cast<CChannel*>(target)->GetDriver();
    }
    default:
      return false;
  }
}

}  // namespace

DROPEFFECT TreeDropEffect(CTableObj* target, CTableObj* dragged, DWORD keyState) {
  if (target == nullptr || dragged == nullptr) return DROPEFFECT_NONE;
  // The present parent is refused for copies too, since the keys are read later.
  if (target == OwnerOf(dragged) || IsWithin(target, dragged) || !Accepts(target, dragged)) return DROPEFFECT_NONE;
  const bool control = (keyState & MK_CONTROL) != 0;
  const bool shift = (keyState & MK_SHIFT) != 0;
  if (control && shift) return DROPEFFECT_NONE;
  return control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

}  // namespace nx::ui::main_window
