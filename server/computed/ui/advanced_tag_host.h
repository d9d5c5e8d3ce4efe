// What the advanced tag dialogs and view need of the project above them: its edit history
// (each change one undo record), its add and delete operations, and the tag browse dialog.
// The configuration window installs the project's.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CAdvancedTagGroup;
class CTableObj;
class CWnd;

namespace nx::computed::views {

class AdvancedTagHost {
 public:
  virtual ~AdvancedTagHost() = default;

  virtual void BeginUndoAdd() = 0;
  virtual void BeginUndoEdit() = 0;
  virtual void BeginUndoDelete() = 0;
  virtual void BeginUndoCut() = 0;
  virtual void BeginUndoPaste() = 0;
  virtual void BeginUndoDrop() = 0;
  virtual void BeginUndoMove() = 0;
  virtual void RecordUndoObject(CTableObj* object) = 0;
  virtual void CommitUndo() = 0;
  virtual void CancelUndo() = 0;

  // The project's add operation on a prepared object under the parent group; nonzero on
  // success. On failure the object is destroyed when `deleteOnFailure` is set.
  virtual int AddObject(CTableObj* parent, CTableObj* object, bool deleteOnFailure) = 0;
  // Removes the object from the project, destroying it with `destroy`.
  virtual void DeleteObject(CTableObj* object, bool destroy) = 0;
  // A new group under the parent through the group name dialog; nonzero when one was added.
  virtual int AddAdvancedTagGroup(CAdvancedTagGroup* parent, CWnd* window) = 0;
  // Whether the user may change the project now.
  virtual bool CanModify() = 0;

  // The tag browse dialog; true with the dotted path of the chosen tag.
  virtual bool BrowseTag(CWnd* parent, CString& path) = 0;
};

}  // namespace nx::computed::views
