// The editing operations of the project: adding objects (through their wizards and dialogs,
// or prepared by a caller: paste, drop, undo, the external configuration interface),
// editing, renaming and deleting them, rebuilding devices from their own saved state,
// selecting them in the views, inserting the tags a driver generated, and the history of
// edits that the user can take back one at a time.
//
// Every change is announced to the application's main window (main_window_messages.h and
// the tables' own object-added and object-changed messages). The main window hands each
// added, changed and deleted object back to RecordUndoObject, which is how an open undo
// record learns of every change a command makes.
//
// Threads: the user-interface thread runs every operation, except AddObject and the
// project's FindObject, which the external configuration interface also calls from its
// caller's thread. No operation holds the project lock while it sends to the main window
// from another thread: DeleteObject announces the object before it takes the lock. Undo
// holds the project lock while it applies a record; it runs on the main window's thread,
// so what it sends there is handled at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/project/editing/undo_list.h"

class CAdvancedTag;
class CAdvancedTagGroup;
class CChannel;
class CDevice;
class CDriver;
class CProject;
class CTableObj;
class CTagDatabaseContainer;
class CTagGroup;
class CWnd;

namespace nx::computed::views {
struct AliasTarget;
class AdvancedTagHost;
}  // namespace nx::computed::views

namespace nx::project::editing {

// What an alias can be mapped to: every channel with its devices and their tag groups (with
// `offerOwnGroups` also the internal groups that the channels and devices let be aliased),
// then the computed tag groups when the root holds tags or groups.
std::vector<nx::computed::views::AliasTarget> AliasTargetsOf(CProject& project, bool offerOwnGroups);

class CProjectEditor {
 public:
  // Becomes the project's edit history for its lifetime.
  explicit CProjectEditor(CProject& project);
  ~CProjectEditor();
  CProjectEditor(const CProjectEditor&) = delete;
  CProjectEditor& operator=(const CProjectEditor&) = delete;

  CProject& GetProject() { return m_project; }

  // ---- adding through wizards and dialogs; `name` receives the new object's name ----
  // The new-channel wizard for the driver. Nonzero when a channel was added.
  int AddChannel(CDriver* driver, CString& name, CWnd* parent);
  // The new-device wizard on the channel.
  int AddDevice(CChannel* channel, CString& name, CWnd* parent);
  // The group name dialog below a device or a tag group; a failure inside is logged.
  int AddTagGroup(CTableObj* parent, CString& name, CWnd* window);

  // The alias list dialog on the project's alias table, modally.
  void EditAliases(CWnd* parent);

  // ---- advanced tags ----
  // The project as the advanced tag sheet and view use it (this editor's undo records).
  nx::computed::views::AdvancedTagHost& AdvancedTags();
  // The tag browse dialog those dialogs open; without one they browse nothing.
  void SetTagBrowser(std::function<bool(CWnd*, CString&)> browse);
  // The property sheet of a tag of the kind made new in the group, or of an existing tag.
  void NewAdvancedTag(int kind, CAdvancedTagGroup* group, CWnd* parent);
  void EditAdvancedTag(CAdvancedTag* tag, CWnd* parent);
  // A new group under the parent; nonzero when one was added.
  int AddAdvancedTagGroup(CAdvancedTagGroup* parent, CWnd* window);

  // ---- operations on objects ----
  // Adds a prepared object of any editable kind to its parent (channels: the channel
  // table; the parent is not used). While an undo record is open the channel and device
  // tables may check the driver's limits and show the object's property sheet; otherwise
  // they add without dialogs. Nonzero on success. On failure a channel, device or tag group
  // is destroyed when `deleteOnFailure` is set; the tag tables destroy a tag (and the
  // computed tag tables a computed tag or group) that they refuse themselves.
  int AddObject(CTableObj* parent, CTableObj* object, bool deleteOnFailure);
  // Opens the object's property dialog; a channel, device or group whose path the dialog
  // changed takes its aliases along.
  void EditObject(CTableObj* object, CWnd* parent);
  // Removes the object from its table: destroyed with `destroy` (the aliases that point at
  // or below a destroyed channel, device or group go too), else kept alive for the caller
  // to add again. The last device of a channel that no client uses stops the channel.
  void DeleteObject(CTableObj* object, bool destroy);
  // Renames in place; false when the object is in no table, a record of its table already
  // has the name (in any letter case), or the name holds '.' or '"'. Aliases stay.
  bool RenameObject(CTableObj* object, const WCHAR* name);
  // Re-creates a device of a channel from its own saved state, with its tags and groups;
  // false for anything else and when that fails at any step.
  bool RebuildDevice(CTableObj* object);
  // RebuildDevice for every device of every channel whose driver allows it; stops at the
  // first failure.
  bool RebuildAllDevices();
  // Has the main window select the object in the view of its kind.
  void SelectObject(CTableObj* object);

  // ---- generated tags ----
  // Turns a driver's generated tag records into tags and groups of the container's device,
  // as the device's generation settings say. The container stays the caller's.
  void AddGeneratedTags(const CTagDatabaseContainer& container);
  // Removes the generated tags, and the generated groups that become empty, of the device
  // or group and below it.
  void RemoveGeneratedTags(CDevice& device);
  void RemoveGeneratedTags(CTagGroup& group);

  // ---- the history of edits ----
  void BeginUndoAdd() { BeginUndo(UndoKind::kAdd); }
  void BeginUndoEdit() { BeginUndo(UndoKind::kEdit); }
  void BeginUndoDelete() { BeginUndo(UndoKind::kDelete); }
  void BeginUndoCut() { BeginUndo(UndoKind::kCut); }
  void BeginUndoDrop() { BeginUndo(UndoKind::kDrop); }
  void BeginUndoPaste() { BeginUndo(UndoKind::kPaste); }
  void BeginUndoMove() { BeginUndo(UndoKind::kMove); }
  void BeginUndoImport() { BeginUndo(UndoKind::kImport); }
  // Opens a record of the kind (replacing one left open).
  void BeginUndo(UndoKind kind);
  // Writes the object into the open record; nothing unless a record is open and no record
  // is being taken back. A recorded change ends the not-modified state an undo left.
  void RecordUndoObject(CTableObj* object);
  // Drops the open record.
  void CancelUndo();
  // Makes the open record the newest of the history (even one that recorded nothing).
  void CommitUndo();
  // Takes the newest record back. A record that cannot be applied (an object in use by a
  // client, one that is not found) empties the history; what it took back so far stays.
  void Undo();
  // Whether Undo has something to do now: the history holds a record, none is open and no
  // undo runs. The user's right to change the project is the caller's to check.
  bool CanUndo() const;
  int GetUndoCount() const { return m_history.GetCount(); }
  // Empties the history.
  void ClearUndo() { m_history.Clear(); }

 private:
  class AdvancedTagEditing;

  // Whether the tables of that record type destroy an object they refuse.
  static bool TableDestroysRefused(short type);
  // Sets and clears bits of the project's flags word under the project lock.
  void ChangeFlags(DWORD set, DWORD clear);
  bool HasFlag(DWORD flag) const;
  // The parts of RecordUndoObject and Undo (undo_recording.cpp, undo_replay.cpp).
  void WriteUndoEntry(UndoRecord& record, CTableObj* object);
  void WriteClipboardBlock(CMemFile& data);
  void RestoreClipboardBlock(CMemFile& data);
  void Apply(UndoRecord& record);
  void ApplyRemoveAdded(CMemFile& data);
  void ApplyEdit(CMemFile& data);
  void ApplyDelete(CMemFile& data);
  void ApplyMove(UndoRecord& record);
  void ApplyImport(CMemFile& data);
  // The object of that type at the path; throws when there is none.
  CTableObj* FindRecorded(const CString& path, int type);
  // The owner recorded by WriteParent; null for none.
  CTableObj* ReadParent(CMemFile& data);
  // Throws when a client refers to the object.
  static void RequireUnused(CTableObj* object);
  // The parts of AddGeneratedTags (generated_tags.cpp).
  struct Generation;
  void AddGeneratedRecord(Generation& generation, int index);

  CProject& m_project;
  CUndoList m_history;
  std::unique_ptr<UndoRecord> m_open;  // the open record, while the open bit is set
  // Made when first asked for; shared, so that its class stays private to its own file.
  std::shared_ptr<nx::computed::views::AdvancedTagHost> m_advancedTags;
  std::function<bool(CWnd*, CString&)> m_browseTag;
};

}  // namespace nx::project::editing
