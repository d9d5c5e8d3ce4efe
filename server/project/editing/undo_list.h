// The bounded history of project edits: the records of the edits that can be taken back,
// newest first, and the spare records whose storage the next edits reuse.
//
// A record holds what its edit changed as a stream (undo_stream.h): the paths of the
// objects and their own byte images, so that taking the edit back finds the objects again
// by path and restores them with their own loads.
//
// The list has its own lock: the user-interface thread records and takes back edits, and a
// save on another thread may forget them.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/files/memory_file.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"
#include "server/project/edit_history.h"

namespace nx::project::editing {

// What an undo record takes back; the numbers are the record kinds.
enum class UndoKind : int {
  kAdd = 0,     // objects added as new
  kEdit = 1,    // an object's properties changed
  kDelete = 2,  // objects deleted
  kCut = 3,     // objects cut to the clipboard
  kDrop = 4,    // objects dropped as copies
  kPaste = 5,   // objects pasted
  kMove = 6,    // objects dropped as a move
  kImport = 7,  // a CSV import into a device or group
};

struct UndoRecord {
  static constexpr UINT kGrowBytes = 64;

  UndoKind kind = UndoKind::kAdd;
  // How many times an object was recorded into it (also when nothing was written).
  int count = 0;
  CMemFile data{kGrowBytes};
  // Whether the project counted as modified when the record was opened.
  bool wasModified = false;
};

class CUndoList final : public EditHistory {
 public:
  static constexpr int kCapacity = 64;

  // A spare record, or a new one, emptied and reset to the kind.
  std::unique_ptr<UndoRecord> TakeSpare(UndoKind kind, bool wasModified);
  // Keeps the record's storage for a later edit.
  void GiveBack(std::unique_ptr<UndoRecord> record);
  // Makes the record the newest; when the list is full the oldest is freed first.
  void Push(std::unique_ptr<UndoRecord> record);
  // Takes the newest record out; null when the list is empty.
  std::unique_ptr<UndoRecord> PopNewest();
  int GetCount() const;
  // Frees every record and every spare record.
  void Clear() override;

 private:
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::deque<std::unique_ptr<UndoRecord>> m_records;  // oldest first
  std::vector<std::unique_ptr<UndoRecord>> m_spares;
};

}  // namespace nx::project::editing
