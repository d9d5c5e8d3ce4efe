// A stand-in for the project above the advanced tag dialogs and view: it notes the undo
// calls, adds and deletes objects in their groups itself and answers the browse dialog from a
// queue of paths.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/ui/advanced_tag_host.h"

namespace nx::computed::views::test {

// Keeps one ordered log of what the code under test asks for and carries the adds and deletes out
// on the real groups, so a test can check both the calls and the resulting tree. Tests steer it
// through the public fields: refuseAdds, canModify, newGroupName and the queue of browsed paths.
// CanModify and BrowseTag leave no log entry.
class RecordingHost final : public AdvancedTagHost {
 public:
  void BeginUndoAdd() override { log.push_back("add"); }
  void BeginUndoEdit() override { log.push_back("edit"); }
  void BeginUndoDelete() override { log.push_back("delete"); }
  void BeginUndoCut() override { log.push_back("cut"); }
  void BeginUndoPaste() override { log.push_back("paste"); }
  void BeginUndoDrop() override { log.push_back("drop"); }
  void BeginUndoMove() override { log.push_back("move"); }
  void RecordUndoObject(CTableObj* object) override { log.push_back("record " + Name(object)); }
  void CommitUndo() override { log.push_back("commit"); }
  void CancelUndo() override { log.push_back("cancel"); }

  // Logs before it decides, so a refused add appears in the log like an accepted one. With
  // refuseAdds at 2, the next two calls return 0 without touching the group and the third goes
  // through.
  int AddObject(CTableObj* parent, CTableObj* object, bool deleteOnFailure) override {
    log.push_back("add " + Name(object) + " to " + Name(parent));
    auto* group = static_cast<CAdvancedTagGroup*>(parent);
    bool added = false;
    if (refuseAdds == 0) {
      if (object->GetType() == kRecordComputedTag)
        return group->AddTag(static_cast<CAdvancedTag*>(object), false) ? 1 : 0;
      added = group->AddTagGroup(static_cast<CAdvancedTagGroup*>(object));
    } else {
      --refuseAdds;
    }
    if (!added && deleteOnFailure) delete object;
    return added ? 1 : 0;
  }
  // Name and table are read first, because the object may no longer exist once the table has
  // deleted it.
  void DeleteObject(CTableObj* object, bool destroy) override {
    log.push_back("delete " + Name(object));
    CTable* table = object->GetTable();
    if (destroy)
      table->Delete(object);
    else
      table->Remove(object);
  }
  int AddAdvancedTagGroup(CAdvancedTagGroup* parent, CWnd*) override {
    log.push_back("new group in " + Name(parent));
    // With an empty newGroupName no group is made, though the log entry is already written.
    if (newGroupName.empty()) return 0;
    auto* group = new CAdvancedTagGroup();
    group->SetName(CString(newGroupName.c_str()));
    return parent->AddTagGroup(group) ? 1 : 0;
  }
  bool CanModify() override { return canModify; }
  bool BrowseTag(CWnd*, CString& path) override {
    if (browsed.empty()) return false;
    path = browsed.front().c_str();
    browsed.pop_front();
    return true;
  }

  static std::string Name(CTableObj* object) {
    if (object == nullptr) return "(none)";
    std::string name;
    // Each UTF-16 unit is cut to one char, so only ASCII names appear unchanged in the log.
    for (const WCHAR c : std::u16string_view(object->GetName())) name += static_cast<char>(c);
    return name;
  }

  std::vector<std::string> log;
  std::deque<std::u16string> browsed;
  std::u16string newGroupName;
  int refuseAdds = 0;  // the next adds that the project refuses
  bool canModify = true;
};

}  // namespace nx::computed::views::test
