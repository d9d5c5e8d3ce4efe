#include "server/ui/main_window/tree_drop.h"

#include <memory>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui/wait_cursor.h"
#include "server/project/editing/project_editor.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_owner.h"
#include "server/ui/main_window/tag_validation.h"

namespace nx::ui::main_window {
namespace {

using nx::project::editing::CProjectEditor;

bool InUse(CTableObj* object) { return object->GetRefCount() > 0; }

// A copy of a device for the target channel's driver, or of a tag group.
std::unique_ptr<CTableObj> CopyOf(CTableObj* object, CTableObj* target) {
  if (object->GetType() == kTypeDevice) {
    return std::make_unique<CDevice>(*static_cast<CDevice*>(object), static_cast<CChannel*>(target)->GetDriver());
  }
  return std::make_unique<CTagGroup>(*static_cast<CTagGroup*>(object));
}

// One device or tag group; what arrived under the target (the object or its copy), null
// when nothing could go there.
CTableObj* DropRecord(CProjectEditor& editor, CTableObj* target, CTableObj* object, DROPEFFECT effect) {
  if (effect == DROPEFFECT_COPY) {
    editor.BeginUndoDrop();
    CTableObj* copy = CopyOf(object, target).release();
    if (editor.AddObject(target, copy, true) == 0) {
      editor.CancelUndo();
      return nullptr;
    }
    editor.CommitUndo();
    return copy;
  }
  if (InUse(object)) return nullptr;
  CTableObj* owner = OwnerOf(object);
  editor.BeginUndoMove();
  editor.RecordUndoObject(object);
  editor.DeleteObject(object, false);
  if (editor.AddObject(target, object, false) == 0) {
    editor.CancelUndo();
    editor.AddObject(owner, object, true);
    return nullptr;
  }
  editor.CommitUndo();
  return object;
}

// Every dragged tag that may go; true when one did.
bool DropTags(CProjectEditor& editor, CTableObj* target, std::span<CTableObj* const> tags, DROPEFFECT effect) {
  bool open = false;
  for (CTableObj* tag : tags) {
    if (tag->GetType() != kTypeTag) continue;
    if (effect == DROPEFFECT_COPY) {
      if (!open) editor.BeginUndoDrop();
      open = true;
      editor.AddObject(target, new CTag(*static_cast<CTag*>(tag)), true);
      continue;
    }
    if (InUse(tag)) continue;
    if (!open) {
      editor.BeginUndoMove();
      editor.RecordUndoObject(tag);
    }
    open = true;
    editor.DeleteObject(tag, false);
    editor.AddObject(target, tag, true);
  }
  if (!open) return false;
  editor.CommitUndo();
  return true;
}

}  // namespace

bool DropOnTree(CProjectEditor& editor, CTableObj* target, std::span<CTableObj* const> dragged, DROPEFFECT effect) {
  if (target == nullptr || dragged.empty() || (effect != DROPEFFECT_MOVE && effect != DROPEFFECT_COPY)) return false;
  CWaitCursor wait;
  CTableObj* first = dragged.front();
  if (first->GetType() == kTypeTag) {
    if (!DropTags(editor, target, dragged, effect)) return false;
    ValidateTagsOf(target);
    editor.SelectObject(target);
    return true;
  }
  CTableObj* arrived = DropRecord(editor, target, first, effect);
  if (arrived == nullptr) return false;
  // A tag group's tags are checked for the driver of their new device.
  if (arrived->GetType() == kTypeTagGroup) ValidateTagsOf(arrived);
  return true;
}

}  // namespace nx::ui::main_window
