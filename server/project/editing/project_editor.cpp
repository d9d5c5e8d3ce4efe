/*
 * Adds, edits, deletes and renames project objects by choosing the table operation that suits the
 * object's record type. Finished objects come in through AddObject, which checks the parent and
 * settles who destroys a refused object; AddChannel, AddDevice and AddTagGroup pass no object to
 * the tables. Edits and deletions read an object's path beforehand, because the alias table is
 * updated by the old path afterwards. Deletions and flag access hold the project lock.
 */
#include "server/project/editing/project_editor.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/model/channels/channel_table.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/editing_texts.h"
#include "server/project/editing/main_window_messages.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace nx::project::editing {

namespace {

// The kinds whose new path or removal EditObject and DeleteObject carry over to the alias table.
bool HasAliasPath(short type) { return type == kRecordChannel || type == kRecordDevice || type == kRecordTagGroup; }

CString QualifiedName(CTableObj* object) {
  CString name;
  object->GetQualifiedName(name);
  return name;
}

// Whether the parent can hold an object of the type.
bool ParentFits(CTableObj* parent, short type) {
  const short parentType = parent != nullptr ? parent->GetType() : -1;
  switch (type) {
    case kRecordChannel:
      // The parent does not matter, not even a null one: channels go straight into the project's
      // channel table.
      return true;
    case kRecordDevice:
      return parentType == kRecordChannel;
    case kRecordTagGroup:
    case kRecordTag:
      return parentType == kRecordDevice || parentType == kRecordTagGroup;
    case kRecordComputedTagGroup:
    case kRecordComputedTag:
      return parentType == kRecordComputedTagGroup;
    default:
      return false;
  }
}

// The table operation that adds a prepared object of each kind to a parent that fits.
int AddToParent(CProject& project, CTableObj* parent, CTableObj* object, bool interactive) {
  // Relies on ParentFits having accepted the pair. For a tag group or tag, a parent that is not a
  // device must then be a tag group, which is what makes the unchecked casts below valid.
  const bool toDevice = parent != nullptr && parent->GetType() == kRecordDevice;
  switch (object->GetType()) {
    case kRecordChannel:
      return project.GetChannelTable().AddChannel(static_cast<CChannel*>(object), interactive, nullptr, nullptr,
                                                  nullptr);
    case kRecordDevice:
      return static_cast<CChannel*>(parent)->AddDevice(static_cast<CDevice*>(object), interactive, nullptr, nullptr);
    case kRecordTagGroup:
      return toDevice ? static_cast<CDevice*>(parent)->AddTagGroup(static_cast<CTagGroup*>(object), nullptr, nullptr)
                      : static_cast<CTagGroup*>(parent)->AddTagGroup(static_cast<CTagGroup*>(object), nullptr, nullptr);
    case kRecordTag:
      return toDevice ? static_cast<CDevice*>(parent)->AddTag(static_cast<CTag*>(object), true)
                      : static_cast<CTagGroup*>(parent)->AddTag(static_cast<CTag*>(object), true);
    case kRecordComputedTagGroup:
      return static_cast<CAdvancedTagGroup*>(parent)->AddTagGroup(static_cast<CAdvancedTagGroup*>(object)) ? 1 : 0;
    default:  // kRecordComputedTag
      return static_cast<CAdvancedTagGroup*>(parent)->AddTag(static_cast<CAdvancedTag*>(object), true) ? 1 : 0;
  }
}

}  // namespace

CProjectEditor::CProjectEditor(CProject& project) : m_project(project) { m_project.SetEditHistory(&m_history); }

// The project was given a pointer to m_history, so it has to let go before that member is
// destroyed.
CProjectEditor::~CProjectEditor() { m_project.SetEditHistory(nullptr); }

int CProjectEditor::AddChannel(CDriver* driver, CString& name, CWnd* parent) {
  return m_project.GetChannelTable().AddChannel(nullptr, false, parent, driver, &name);
}

int CProjectEditor::AddDevice(CChannel* channel, CString& name, CWnd* parent) {
  return channel->AddDevice(nullptr, false, parent, &name);
}

int CProjectEditor::AddTagGroup(CTableObj* parent, CString& name, CWnd* window) {
  try {
    // Any parent that is not a device is cast to a tag group without a check, so the caller must
    // pass one or the other.
    if (parent->GetType() == kRecordDevice) return static_cast<CDevice*>(parent)->AddTagGroup(nullptr, window, &name);
    return static_cast<CTagGroup*>(parent)->AddTagGroup(nullptr, window, &name);
  } catch (...) {
    LogEventById(kEvtAddTagGroupFailed);
    return 0;
  }
}

bool CProjectEditor::TableDestroysRefused(short type) {
  return type == kRecordTag || type == kRecordComputedTagGroup || type == kRecordComputedTag;
}

// Returns 0 on failure. With deleteOnFailure the object is gone then in either case: a tag offered
// to a channel reaches no table and is deleted here, while a tag that a device refuses has already
// been destroyed by the table and must not be deleted twice. Without it, a tag or computed object
// refused by a table is gone all the same.
int CProjectEditor::AddObject(CTableObj* parent, CTableObj* object, bool deleteOnFailure) {
  if (object == nullptr) return 0;
  const short type = object->GetType();
  // Whether the object is still the caller's after a failure: the tag tables and the
  // computed tag tables destroy what they refuse.
  bool callerOwns = true;
  int added = 0;
  if (ParentFits(parent, type)) {
    // Settled before the call, so that an exception is treated like an ordinary refusal.
    callerOwns = !TableDestroysRefused(type);
    try {
      // The open undo record is passed on as the interactive argument, which only channels and
      // devices use.
      added = AddToParent(m_project, parent, object, HasFlag(CProject::kFlagUndoOpen));
    } catch (...) {
      added = 0;
    }
  }
  if (added == 0 && deleteOnFailure && callerOwns) object->Delete();
  return added;
}

void CProjectEditor::EditObject(CTableObj* object, CWnd* parent) {
  const short type = object->GetType();
  const bool tracksPath = HasAliasPath(type);
  // Has to be read before the dialog, which may change the name in place.
  const CString before = tracksPath ? QualifiedName(object) : CString();
  switch (type) {
    case kRecordChannel:
      m_project.GetChannelTable().EditChannel(static_cast<CChannel*>(object), parent);
      break;
    case kRecordDevice:
      if (auto* table = static_cast<CDeviceTable*>(object->GetTable()))
        table->EditDevice(static_cast<CDevice*>(object), parent);
      break;
    case kRecordTagGroup:
      if (auto* table = static_cast<CTagGroupTable*>(object->GetTable()))
        table->EditTagGroup(static_cast<CTagGroup*>(object), parent);
      break;
    case kRecordTag:
      if (auto* table = static_cast<CTagTable*>(object->GetTable())) table->EditTag(static_cast<CTag*>(object), parent);
      break;
    case kRecordComputedTag:
      EditAdvancedTag(static_cast<CAdvancedTag*>(object), parent);
      return;
    default:
      return;
  }
  if (!tracksPath) return;
  const CString after = QualifiedName(object);
  // Paths are compared, so a cancelled dialog or a change to other settings leaves the aliases
  // alone. Renaming Channel1 to Line1 gives "Channel1" and "Line1", and the aliases follow.
  if (after != before) m_project.GetAliasTable().RenameAliases(object, before, after);
}

// With destroy false the object only leaves its table, stays alive for the caller, and keeps its
// aliases.
void CProjectEditor::DeleteObject(CTableObj* object, bool destroy) {
  const short type = object->GetType();
  const bool forgetAliases = destroy && HasAliasPath(type);
  // Copied now because the object no longer exists when the aliases are removed.
  const CString path = forgetAliases ? QualifiedName(object) : CString();
  // Announced before the lock is taken: the main window may run on another thread, which
  // may itself wait for the project lock.
  SendToMainWindow(kObjectDeletedMessage, 0, object);
  ProjectLock lock(m_project);
  if (type == kRecordDevice && object->GetRefCount() == 0) {
    CChannel* channel = static_cast<CDevice*>(object)->GetChannel();
    // The device is still counted here, so a count of 1 means it is the last one. The channel is
    // stopped before it loses that device, and only if nothing refers to the device.
    if (channel != nullptr && channel->GetDeviceCount() == 1) channel->Stop();
  }
  if (destroy) {
    object->Delete();
  } else if (CTable* table = object->GetTable()) {
    table->Remove(object);
  }
  if (forgetAliases) m_project.GetAliasTable().RemoveAliasesFor(path);
}

bool CProjectEditor::RenameObject(CTableObj* object, const WCHAR* name) {
  CTable* table = object->GetTable();
  const CString text(name);
  // A dot separates the parts of a qualified name, so a name containing one would read as two
  // levels.
  if (table == nullptr || text.Find(u'.') >= 0 || text.Find(u'"') >= 0) return false;
  // The object itself is still in the table, so renaming it to the name it already has also
  // returns false.
  if (table->Find(text) != nullptr) return false;
  // The name changes while the object is outside the table, which then takes it in afresh under
  // the new name.
  table->Remove(object);
  object->SetName(text);
  table->Add(object);
  return true;
}

void CProjectEditor::SelectObject(CTableObj* object) { SendToMainWindow(kSelectObjectMessage, 0, object); }

void CProjectEditor::ChangeFlags(DWORD set, DWORD clear) {
  ProjectLock lock(m_project);
  // Clearing comes first, so a bit given in both masks ends up set: flags 5 with set 2 and clear 6
  // become 1, then 3. Reading and writing under one lock keeps a concurrent change from being
  // lost.
  m_project.SetFlags((m_project.GetFlags() & ~clear) | set);
}

bool CProjectEditor::HasFlag(DWORD flag) const {
  ProjectLock lock(m_project);
  // With several bits in the mask, one of them being set is enough.
  return (m_project.GetFlags() & flag) != 0;
}

}  // namespace nx::project::editing
